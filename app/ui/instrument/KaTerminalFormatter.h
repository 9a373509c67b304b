#pragma once
// Turns the text of a terminal into runs to show: plain text in the colour of its direction, control
// characters by their names (" CR ", " ETX" ...), and line breaks. A CR or LF ends the line for the next text;
// any other control character starts a line of its own.

#include <string>
#include <string_view>
#include <vector>

class KaTerminalFormatter {
public:
    enum class Kind { Sent, Received, ControlName, LineBreak };

    struct Run {
        Kind kind;
        std::wstring text;
        bool operator==(const Run&) const = default;
    };

    // The runs for text shown as kind (Sent or Received).
    std::vector<Run> Append(std::wstring_view text, Kind kind);
    // The name shown for a control character 0 ... 31, each with its leading blank.
    static const wchar_t* ControlName(wchar_t c);
    bool IsLineStart() const { return m_lineStart; }
    // The next text starts on a new line.
    void NewLine() { m_lineStart = true; }

private:
    void Flush(std::wstring& pending, Kind kind, std::vector<Run>& runs);

    bool m_lineStart = false;
};
