#pragma once
// The values of the manual measurement dialog and the record they make: each value goes into the record
// only when its box is ticked, and sets its flag there.

#include "drivers/common/VemoApi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class KaManualMeasurement {
public:
    // In the order of the record's flags 0x01 ... 0x80.
    enum Value : std::size_t { Id, Hz, V, Distance, Code1, Code2, ReflectorHeight, StationHeight, ValueCount };

    std::array<bool, ValueCount> ticked{};
    // The typed texts of the number values: point number, Hz and V readings in gon, distance and heights in
    // metres; the code entries are unused.
    std::array<std::wstring, ValueCount> texts;
    // Indices into the code list, -1 for none chosen.
    std::int32_t code1 = -1;
    std::int32_t code2 = -1;

    // The record of the ticked values, texts read as decimal numbers; the flag word holds the ticked bits.
    // Hz is stored as (500 - reading) * pi / 200 radian, V as reading * pi / 200.
    MeasurementRecord BuildRecord() const;
    // After an injection: a ticked point number shows the next number.
    void Advance();
    // The text of a spin step: the number plus delta, written with "%f".
    static std::wstring Step(const std::wstring& text, double delta);
};
