#pragma once
// Takes the fields of one line of a coordinate file into a point, column by column.

#include "core/points/KaPointRWMask.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

class KaPoint;

class KaPointLineReader {
public:
    explicit KaPointLineReader(const TKaFormatTable<eKaPointRWMask>& table) : m_table(table) {}

    // Splits line, which it changes, at blanks, tabs, semicolons and commas (a field in double quotes is
    // taken whole, without the quotes) and assigns the fields to the columns in order until either runs
    // out. A number column takes a field only when all of it is a finite number; otherwise the member
    // keeps its value and BadNumberField tells the field. Returns the number of fields taken.
    int Read(char* line, KaPoint& point);
    // True when the last line held a number in its id column, 0 included.
    bool HasNumericId() const { return m_numericId; }
    // The id field of the last line when it holds a number that is no 32-bit id ("-1", "4294967296", "1e30"),
    // which gives the point no id; null when none. Valid while the line is.
    const char* IdThatDoesNotFit() const { return m_idText; }
    // The first field of the last line (1 for the first) that a number column could not take; 0 when none.
    int BadNumberField() const { return m_badField; }
    // That field's text; valid while the line is.
    const char* BadNumberText() const { return m_badText; }
    // True when that field is a number beyond the range of a double ("1e999").
    bool BadNumberOutOfRange() const { return m_badOutOfRange; }
    // The text of field i of the last line (0 for the first) for the first kFieldsKept fields; null beyond the
    // fields taken. Valid while the line is.
    static constexpr int kFieldsKept = 3;
    const char* Field(int i) const { return i >= 0 && i < kFieldsKept ? m_fields[i] : nullptr; }
    // True when the last line held a byte below the blank other than the tab, or DEL (a binary line).
    bool HasControlCharacters() const { return m_control; }

private:
    // The next field from where the last one ended, cut out of the line; null at the line's end.
    char* NextField();
    // The number in field, or value unchanged and the field noted as bad. The common case, a field that
    // from_chars takes whole, is handled here.
    double Number(const char* field, int fieldNumber, double value)
    {
        const char* end = field + std::strlen(field);
        double number = 0;
        const auto [stop, error] = std::from_chars(field, end, number);
        if (error == std::errc() && stop == end && std::isfinite(number))
            return number;
        return OtherNumber(field, fieldNumber, value);
    }
    // Number's less common cases: strtod's other forms, and a field that is no number.
    double OtherNumber(const char* field, int fieldNumber, double value);
    void NoteControlCharacters(const char* text);

    const TKaFormatTable<eKaPointRWMask>& m_table;
    bool m_numericId = false;
    int m_badField = 0;
    bool m_badOutOfRange = false;
    bool m_control = false;
    const char* m_badText = nullptr;
    const char* m_idText = nullptr;
    const char* m_fields[kFieldsKept] = {};
    char* m_next = nullptr;
};
