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
        IdDoesNotFit,      // the id is a number that no 32-bit point id holds: negative, beyond 4294967295, or
                           // written as "1e30" or "12.5"
        NumberOutOfRange,  // a number column holds a number beyond the range of a double ("1e999")
        DecimalCommas,     // commas between digits where blanks, tabs or semicolons part the fields: decimal
                           // commas, which would cut each number in two and shift the columns
        TwoDimensional,    // the whole file: every line holds a point number, x and y only (line 0)
        GsiWordNotANumber, // a coordinate word of a GSI line whose data are no number
    };
    static constexpr Reason kLastReason = GsiWordNotANumber;

    // 1 for the first line; 0 when the whole file is meant.
    std::size_t line = 0;
    Reason reason = NoPointNumber;
    // NotANumber and NumberOutOfRange: the field (1 for the first field); TwoDimensional: the number of columns
    // the file should have; 0 for the other reasons.
    int field = 0;
    // The text as it stood, at most kTextSize bytes: the line's (NoPointNumber, DecimalCommas), the field's
    // (NotANumber, NumberOutOfRange, IdDoesNotFit; a GSI line's point name) or the word's (GsiWordNotANumber).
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
