#pragma once
// The lines of a text that arrives in pieces: LF ends a line and a CR before it is dropped; the last line
// needs no LF. Lines have no length limit.

#include "core/KasoExport.h"

#include <functional>
#include <string>
#include <string_view>

class KASO_API KaTextLines {
public:
    // The next piece of the text, valid until the next call; empty at the end.
    using Source = std::function<std::string_view()>;

    explicit KaTextLines(Source source) : m_source(std::move(source)) {}

    // The next line without its end, valid until the next call; false after the last line.
    bool Next(std::string_view& line);
    // Bytes of the lines handed out so far, line ends included.
    std::size_t Consumed() const { return m_consumed; }

private:
    Source m_source;
    std::string_view m_piece;
    // A line that spans pieces.
    std::string m_carry;
    bool m_carryHandedOut = false;
    bool m_end = false;
    std::size_t m_consumed = 0;
};
