#pragma once
// The values of the manual measurement dialog and the record they make: each value goes into the record
// only when its box is ticked, and sets its flag there. The numbers are read by the dialog's fields like any
// other typed number, each held to the range of its kind.

#include "drivers/common/VemoApi.h"

#include <array>
#include <cstddef>
#include <cstdint>

class KaManualMeasurement {
public:
    // In the order of the record's flags 0x01 ... 0x80.
    enum Value : std::size_t { Id, Hz, V, Distance, Code1, Code2, ReflectorHeight, StationHeight, ValueCount };

    // What a number value takes: its range, its format (with its unit) and its unit's code (KaUnitLabel).
    struct Field {
        double min;
        double max;
        const wchar_t* format;
        int unitCode; // 0 for the point number
    };
    // The field of a number value; null for the codes.
    static const Field* FieldOf(Value value);

    std::array<bool, ValueCount> ticked{};
    // The point number; Hz and V readings in gon; distance and heights in metres (the codes' entries unused).
    std::int32_t pointNumber = 0;
    std::array<double, ValueCount> numbers{};
    // Indices into the code list, -1 for none chosen.
    std::int32_t code1 = -1;
    std::int32_t code2 = -1;

    // The record of the ticked values; the flag word holds the ticked bits. Hz is stored as
    // (500 - reading) * pi / 200 radian, V as reading * pi / 200.
    MeasurementRecord BuildRecord() const;
    // After an injection: a ticked point number becomes the next number.
    void Advance();
};
