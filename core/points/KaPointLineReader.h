#pragma once
// Takes the fields of one line of a coordinate file into a point, column by column.

#include "core/points/KaPointRWMask.h"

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
    // The first field of the last line (1 for the first) that a number column could not take; 0 when none.
    int BadNumberField() const { return m_badField; }
    // That field's text; valid while the line is.
    const char* BadNumberText() const { return m_badText; }

private:
    // The next field from where the last one ended, cut out of the line; null at the line's end.
    char* NextField();
    // The number in field, or value unchanged and the field noted as bad.
    double Number(const char* field, int fieldNumber, double value);

    const TKaFormatTable<eKaPointRWMask>& m_table;
    bool m_numericId = false;
    int m_badField = 0;
    const char* m_badText = nullptr;
    char* m_next = nullptr;
};
