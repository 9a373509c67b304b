#pragma once
// The tree item of the record terminator ("End Of Text"): one character, edited escaped as the command
// texts are ("\r" for CR, "\n" for LF, "\t", "\s" for a blank, "\\" for a backslash), so that a line end can
// be typed. A text that gives no character is refused: a terminator of 0 would never cut a record.

#include "drivers/common/CDlgPropertyValueItemEditBase.h"

#include <functional>
#include <string>

class CDlgPropertyValueItemEndOfText : public CDlgPropertyValueItemEditBase {
public:
    using Store = std::function<void(char)>;

    // terminator: the setting now, 0 for none (shown empty); store: writes a new terminator.
    CDlgPropertyValueItemEndOfText(uint32_t labelId, char terminator, Store store);

    // Stores the terminator unless it is still 0 (never typed).
    void Commit() override;

    // The character as the item shows it.
    static std::string Escaped(char terminator);

protected:
    // Takes the first character the text decodes to; refused when it decodes to none.
    bool ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why) override;
    std::size_t MaxLength() const override { return kMaxTextLength; }

private:
    static constexpr std::size_t kMaxTextLength = 199;

    char m_terminator;
    Store m_store;
};
