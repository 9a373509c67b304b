#include "uikit/KaDataExchange.h"

#include "core/util/KaCLocale.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

// The number at the start of text, after blanks, whatever the locale; a decimal comma counts as a point.
// Nothing when there is none or it is not finite.
std::optional<double> LeadingNumber(const QString& text)
{
    std::string bytes = text.trimmed().toStdString();
    for (char& c : bytes) {
        if (c == ',')
            c = '.';
    }
    std::size_t start = bytes[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
    if (error != std::errc() || end == bytes.data() + start || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void Complain(KaDataExchange& dx, const char* text)
{
    kaplat::MessageBox::Show(text, "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    dx.Fail();
}

// The value in its format, with a point as the decimal mark whatever the locale.
template <class T>
std::wstring Format(const wchar_t* format, T value)
{
    const KaCLocale numbers(LC_NUMERIC, "C");
    return StringPrintf(format, value);
}

std::wstring Format2(const wchar_t* format, double a, double b)
{
    const KaCLocale numbers(LC_NUMERIC, "C");
    return StringPrintf(format, a, b);
}

void Show(QLineEdit* edit, const std::wstring& text)
{
    const QString shown = QString::fromStdWString(text);
    if (edit->text() != shown)
        edit->setText(shown);
}

} // namespace

void KaDataExchange::Fail()
{
    if (m_failed)
        return;
    m_failed = true;
    if (m_lastControl) {
        m_lastControl->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(m_lastControl))
            edit->selectAll();
    }
}

namespace {

// A number shown in its format; reading takes the leading number when it is one of T's values.
template <class T>
void ExchangeNumber(KaDataExchange& dx, QLineEdit* edit, T& value, const wchar_t* format, bool writeBack)
{
    if (dx.Failed() || !edit)
        return;
    dx.PrepareControl(edit);
    if (!dx.m_bSaveAndValidate) {
        Show(edit, Format(format, value));
        return;
    }
    const auto read = LeadingNumber(edit->text());
    constexpr bool whole = std::is_integral_v<T>;
    if (!read || (whole && (*read != std::trunc(*read) || *read < double(std::numeric_limits<T>::min()) ||
                            *read > double(std::numeric_limits<T>::max())))) {
        Complain(dx, whole ? "Geben Sie eine ganze Zahl ein." : "Geben Sie eine Zahl ein.");
        return;
    }
    value = static_cast<T>(*read);
    if (writeBack)
        Show(edit, Format(format, value));
}

} // namespace

void DDX_Text(KaDataExchange& dx, QLineEdit* edit, double& value, const wchar_t* format, bool writeBack)
{
    ExchangeNumber(dx, edit, value, format, writeBack);
}

void DDX_Text(KaDataExchange& dx, QLineEdit* edit, int& value, const wchar_t* format, bool writeBack)
{
    ExchangeNumber(dx, edit, value, format, writeBack);
}

void DDX_Text(KaDataExchange& dx, QLineEdit* edit, int& value)
{
    DDX_Text(dx, edit, value, L"%d", false);
}

void DDX_Text(KaDataExchange& dx, QLineEdit* edit, unsigned& value)
{
    ExchangeNumber(dx, edit, value, L"%u", false);
}

void DDX_Text(KaDataExchange& dx, QLineEdit* edit, std::wstring& value)
{
    if (dx.Failed() || !edit)
        return;
    dx.PrepareControl(edit);
    if (dx.m_bSaveAndValidate)
        value = edit->text().toStdWString();
    else
        Show(edit, value);
}

void DDX_Check(KaDataExchange& dx, QAbstractButton* button, int& value)
{
    if (dx.Failed() || !button)
        return;
    dx.PrepareControl(button);
    if (dx.m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value != 0);
}

void DDX_CBIndex(KaDataExchange& dx, QComboBox* combo, int& index)
{
    if (dx.Failed() || !combo)
        return;
    dx.PrepareControl(combo);
    if (dx.m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index);
}

void DDV_MinMaxDouble(KaDataExchange& dx, double value, double min, double max)
{
    if (dx.Failed() || !dx.m_bSaveAndValidate || (value >= min && value <= max))
        return;
    Complain(dx, wstring2string(Format2(L"Geben Sie eine Zahl zwischen %g und %g ein.", min, max)).c_str());
}

void DDV_MinMaxInt(KaDataExchange& dx, int value, int min, int max)
{
    if (dx.Failed() || !dx.m_bSaveAndValidate || (value >= min && value <= max))
        return;
    Complain(dx, wstring2string(StringPrintf(L"Geben Sie eine ganze Zahl zwischen %d und %d ein.", min, max)).c_str());
}
