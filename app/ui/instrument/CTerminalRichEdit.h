#pragma once
// The terminal pane of the instrument test: received bytes and sent command texts in their colours, bold
// Courier New 9.75 pt, control characters named in small white letters on black. User-interface thread only.

#include "app/ui/instrument/KaTerminalFormatter.h"

#include <QTextEdit>

#include <string>
#include <string_view>

class CTerminalRichEdit : public QTextEdit {
public:
    // 0xRRGGBB.
    static constexpr unsigned SentColor = 0x377037;
    static constexpr unsigned ReceivedColor = 0x101010;

    explicit CTerminalRichEdit(QWidget* parent = nullptr);

    // One received byte, as the Windows-1252 character it stands for.
    void AppendReceivedByte(unsigned char byte);
    // A sent command, UTF-8.
    void AppendSentText(std::string_view text);
    void AppendWithControlChars(std::wstring_view text, KaTerminalFormatter::Kind kind);
    // The next text starts on a new line.
    void NewLine() { m_formatter.NewLine(); }
    void Clear();

private:
    KaTerminalFormatter m_formatter;
};
