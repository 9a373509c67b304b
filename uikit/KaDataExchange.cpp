#include "uikit/KaDataExchange.h"

#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "uikit/KaTypedNumber.h"
#include "uikit/KaUiTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

// The unit a number field takes at the end of its text: its format's, or "m" for a double whose format names
// none.
QString UnitOfField(const wchar_t* format, bool whole)
{
    const QString unit = KaTypedNumber::UnitOf(format);
    return unit.isEmpty() && !whole ? QStringLiteral("m") : unit;
}

// The number a field's text is, under the user's locale; nothing when it is none, or not one of T's values.
template <class T>
std::optional<T> ReadField(const QString& text, const wchar_t* format)
{
    constexpr bool whole = std::is_integral_v<T>;
    const std::optional<double> read = KaTypedNumber::Read(text, QLocale(), UnitOfField(format, whole));
    if (!read)
        return std::nullopt;
    if constexpr (whole) {
        if (*read != std::trunc(*read) || *read < double(std::numeric_limits<T>::min()) ||
            *read > double(std::numeric_limits<T>::max()))
            return std::nullopt;
    }
    return static_cast<T>(*read);
}

void Complain(KaDataExchange& dx, const std::wstring& text)
{
    kaplat::MessageBox::Show(wstring2string(text), "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    dx.Fail();
}

// The value in its format, with a point as the decimal mark whatever the locale.
template <class T>
std::wstring Format(const wchar_t* format, T value)
{
    return StringPrintfShown(format, value);
}

// A range message: the text of id with the bounds (and the unit) put in, numbers with a decimal point.
template <class... Args>
std::wstring RangeText(KaUiKitTextId id, Args... args)
{
    return StringPrintfShown(KaUiTexts::Get(id).c_str(), args...);
}

void Show(QLineEdit* edit, const std::wstring& text)
{
    const QString shown = QString::fromStdWString(text);
    if (edit->text() != shown)
        edit->setText(shown);
}

// The field under the cursor: it has the keyboard focus.
bool UnderCursor(const QLineEdit* edit)
{
    return edit->hasFocus();
}

} // namespace

void KaDataExchange::Fail()
{
    if (m_failed)
        return;
    m_failed = true;
    if (m_way == Way::WhileTyping)
        return;
    if (m_lastControl) {
        m_lastControl->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(m_lastControl))
            edit->selectAll();
    }
}

namespace {

// The formatted value goes into a number field once its typing is done: when it loses the focus or Return is
// pressed, a text that is a number is shown in the field's format.
template <class T>
void FormatWhenDone(QLineEdit* edit, const wchar_t* format)
{
    const char* const key = "kaFieldFormat";
    const bool connected = edit->property(key).isValid();
    edit->setProperty(key, QString::fromWCharArray(format));
    if (connected)
        return;
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, key] {
        const std::wstring fieldFormat = edit->property(key).toString().toStdWString();
        if (const std::optional<T> read = ReadField<T>(edit->text(), fieldFormat.c_str()))
            Show(edit, Format(fieldFormat.c_str(), *read));
    });
}

// A number shown in its format and read when the whole text is one of T's values.
template <class T>
void ExchangeNumber(KaDataExchange& dx, QLineEdit* edit, T& value, const wchar_t* format, bool writeBack)
{
    if (dx.Stopped() || !edit)
        return;
    dx.PrepareControl(edit);
    FormatWhenDone<T>(edit, format);
    if (!dx.m_bSaveAndValidate) {
        // A field being typed keeps its text while that says the value already.
        if (!(UnderCursor(edit) && ReadField<T>(edit->text(), format) == std::optional<T>(value)))
            Show(edit, Format(format, value));
        return;
    }
    const std::optional<T> read = ReadField<T>(edit->text(), format);
    if (!read) {
        if (dx.IsWhileTyping())
            dx.Fail();
        else
            Complain(dx, KaUiTexts::Get(std::is_integral_v<T> ? kUiEnterWholeNumber : kUiEnterNumber));
        return;
    }
    value = *read;
    if (writeBack && !dx.IsWhileTyping() && !UnderCursor(edit))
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
    if (dx.Stopped() || !edit)
        return;
    dx.PrepareControl(edit);
    if (dx.m_bSaveAndValidate)
        value = edit->text().toStdWString();
    else
        Show(edit, value);
}

void DDX_Check(KaDataExchange& dx, QAbstractButton* button, int& value)
{
    if (dx.Stopped() || !button)
        return;
    dx.PrepareControl(button);
    if (dx.m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value != 0);
}

void DDX_CBIndex(KaDataExchange& dx, QComboBox* combo, int& index)
{
    if (dx.Stopped() || !combo)
        return;
    dx.PrepareControl(combo);
    if (dx.m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index);
}

void DDV_MinMaxDouble(KaDataExchange& dx, double value, double min, double max, const wchar_t* unit)
{
    if (dx.Stopped() || !dx.m_bSaveAndValidate || (value >= min && value <= max))
        return;
    if (dx.IsWhileTyping())
        return dx.Fail();
    Complain(dx, unit && *unit ? RangeText(kUiEnterNumberBetweenUnit, min, max, unit)
                               : RangeText(kUiEnterNumberBetween, min, max));
}

void DDV_MinMaxInt(KaDataExchange& dx, int value, int min, int max)
{
    if (dx.Stopped() || !dx.m_bSaveAndValidate || (value >= min && value <= max))
        return;
    if (dx.IsWhileTyping())
        return dx.Fail();
    Complain(dx, RangeText(kUiEnterWholeNumberBetween, min, max));
}
