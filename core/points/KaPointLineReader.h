#pragma once
// Takes the fields of one line of a coordinate file into a point, column by column.

#include "core/points/KaPointRWMask.h"

class KaPoint;

class KaPointLineReader {
public:
    explicit KaPointLineReader(const TKaFormatTable<eKaPointRWMask>& table) : m_table(table) {}

    // Splits line, which it changes, at blanks, tabs, semicolons and commas (a field in double quotes is
    // taken whole, without the quotes) and assigns the fields to the columns in order until either runs
    // out. Returns the number of fields taken.
    int Read(char* line, KaPoint& point);
    // True when the last line held a number in its id column, 0 included.
    bool HasNumericId() const { return m_numericId; }

private:
    // The next field from where the last one ended, cut out of the line; null at the line's end.
    char* NextField();

    const TKaFormatTable<eKaPointRWMask>& m_table;
    bool m_numericId = false;
    char* m_next = nullptr;
};
