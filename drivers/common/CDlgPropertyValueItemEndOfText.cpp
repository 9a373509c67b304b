#include "drivers/common/CDlgPropertyValueItemEndOfText.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/DriverStrings.h"
#include "drivers/common/UnescapeCommandText.h"

CDlgPropertyValueItemEndOfText::CDlgPropertyValueItemEndOfText(uint32_t labelId, char terminator, Store store)
    : CDlgPropertyValueItemEditBase(labelId), m_terminator(terminator), m_store(std::move(store))
{
}

void CDlgPropertyValueItemEndOfText::Commit()
{
    if (m_terminator != '\0')
        m_store(m_terminator);
}

std::string CDlgPropertyValueItemEndOfText::Escaped(char terminator)
{
    switch (terminator) {
    case '\0':
        return {};
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case ' ':
        return "\\s";
    case '\\':
        return "\\\\";
    default:
        return std::string(1, terminator);
    }
}

bool CDlgPropertyValueItemEndOfText::ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why)
{
    if (!save) {
        editor.SetText(string2wstring(Escaped(m_terminator)));
        return true;
    }
    const std::wstring typed = editor.Text().substr(0, kMaxTextLength);
    // An untouched empty item (a terminator of 0 from the registry) closes as it was.
    if (m_terminator == '\0' && typed.empty())
        return true;
    const std::string decoded = UnescapeCommandText(wstring2string(typed));
    if (decoded.empty()) {
        why = DriverString(kStrEnterTerminator);
        return false;
    }
    m_terminator = decoded.front();
    return true;
}
