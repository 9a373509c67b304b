#pragma once
// A line of a coordinate file that gave no point, and why: for the report after a file was read.

#include "core/KasoExport.h"

#include <cstddef>
#include <string>
#include <string_view>

struct KASO_API KaPointLineProblem {
    enum Reason : int {
        NoPointNumber,     // the id column holds no number: a heading, a comment, a line of words
        NotANumber,        // a coordinate or other number column holds no finite number
        Incomplete,        // fewer fields than the table has columns (a line cut short)
        ControlCharacters, // bytes that no text line holds (a binary line)
    };

    // 1 for the first line.
    std::size_t line = 0;
    Reason reason = NoPointNumber;
    // The field that is no number (1 for the first field); 0 for the other reasons.
    int field = 0;
    // The line's text (NoPointNumber) or the field's (NotANumber), as it stood, at most kTextSize bytes.
    std::string text;
    // The text was longer.
    bool cut = false;

    static constexpr std::size_t kTextSize = 60;

    // Keeps text, cut to kTextSize bytes (not inside a UTF-8 character).
    void SetText(std::string_view whole);

    // The text as the user reads it: control characters as blanks, "…" where it was cut. The sentence around
    // it is the program's (its string table).
    std::wstring ShownText() const;
};
