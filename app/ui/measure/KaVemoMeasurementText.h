#pragma once
// The cell texts of a measurement shown in a list: point number (or the id with letters the instrument sent),
// angles in gon, distance and heights in metres, point codes and the instrument's error number, each only when
// the record's flag says it is there.

#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <string>

class KaVemoMeasurementText {
public:
    enum Column : int { Id, Hz, V, Distance, Code1, Code2, ReflectorHeight, InstrumentHeight, Error, ColumnCount };

    // The text of a column (empty for a column whose flag is clear or that does not exist); precision is the
    // number of decimals of the angles, the distance and the heights.
    static std::wstring Cell(const MeasurementRecord& record, int column, int precision);
    // "R_FIX" ... "NP" for the codes 0 to 7, "?" for any other.
    static std::wstring CodeName(std::int32_t code);
    // The decimals for a column this many mean characters wide: the width taken between 6 and 15, minus 3.
    static int Precision(int widthInChars);
};
