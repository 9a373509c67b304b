#include "drivers/common/CDlgPropertyValueItemEdit.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/DriverStrings.h"

#include <cmath>

namespace {

// A decimal number with a point, blanks and tabs around it allowed; no hexadecimal, infinity or NaN.
bool ReadDecimal(const std::wstring& text, double& value)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return false;
    const std::wstring number = text.substr(first, text.find_last_not_of(L" \t") + 1 - first);
    if (number.find_first_not_of(L"0123456789+-.eE") != std::wstring::npos)
        return false;
    wchar_t* end = nullptr;
    const double read = KaStrtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

} // namespace

template <>
bool CDlgPropertyValueItemEdit<double>::ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why)
{
    if (!save) {
        editor.SetText(StringPrintfShown(L"%.15g", m_value));
        return true;
    }
    if (!ReadDecimal(editor.Text(), m_value)) {
        why = DriverString(kStrEnterNumber);
        return false;
    }
    return true;
}

template <>
std::size_t CDlgPropertyValueItemEdit<double>::MaxLength() const
{
    return 0;
}

template <>
bool CDlgPropertyValueItemEdit<std::string>::ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring&)
{
    if (!save)
        editor.SetText(string2wstring(m_value));
    else
        m_value = wstring2string(editor.Text().substr(0, kMaxTextLength));
    return true;
}

template <>
std::size_t CDlgPropertyValueItemEdit<std::string>::MaxLength() const
{
    return kMaxTextLength;
}
