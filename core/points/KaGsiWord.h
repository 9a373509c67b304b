#pragma once
// One Leica GSI data word read with its sign and all of its data digits (8 in GSI-8, 16 in GSI-16), in
// the unit its unit digit names. The core's GSI import and the Leica driver both read their words here.

#include "core/KasoExport.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The unit digit of a GSI word (its 6th character) and what the data number d then means.
enum eGsiUnit : std::int32_t {
    GsiUnitMeter = 0,            // d / 1000 m
    GsiUnitFoot = 1,             // d / 1000 ft
    GsiUnitGon = 2,              // d / 100000 gon
    GsiUnitDegree = 3,           // d / 100000 degrees
    GsiUnitSexagesimal = 4,      // DDDMMSSs: degrees, minutes, seconds, tenths of a second
    GsiUnitMil = 5,              // d / 10000 mil (6400 to the circle)
    GsiUnitMeterTenthMm = 6,     // d / 10000 m
    GsiUnitFootTenThousand = 7,  // d / 10000 ft
    GsiUnitMeterHundredthMm = 8, // d / 100000 m
    GsiUnitNotSet = 100,         // d as it is; also for a unit character that is no digit
};

class KASO_API KaGsiWord {
public:
    // Data digits of a GSI-8 and of a GSI-16 word.
    static constexpr std::size_t kGsi8Digits = 8;
    static constexpr std::size_t kGsi16Digits = 16;

    // The word from its index to its last data digit, without the blank after it. Characters 1-2 word
    // index, 3-5 information, 6 unit, 7 sign, 8 on data.
    explicit KaGsiWord(std::string_view word) : m_word(word) {}

    // The unit digit; GsiUnitNotSet when the 6th character is no digit or missing.
    eGsiUnit Unit() const;
    // The data characters, from the 8th on.
    std::string_view Data() const;
    // The sign and all data digits as one whole number; nothing when the sign is neither '+' nor '-', or
    // the data are not 8 or 16 decimal digits.
    std::optional<std::int64_t> Number() const;
    // The leading data digits with the sign ('-' negative, anything else positive): how a word whose data
    // are no number reads (0 when none).
    double LeadingNumber() const;

    // The number in metres; nothing for a unit that is no length or data that are no number.
    std::optional<double> Length() const;
    // The number in radian; nothing for a unit that is no angle or data that are no number.
    std::optional<double> Angle() const;

    static bool IsLengthUnit(eGsiUnit unit);
    static bool IsAngleUnit(eGsiUnit unit);
    // d in metres for a length unit, in radian for an angle unit, d itself for any other.
    static double ToBase(double d, eGsiUnit unit);

private:
    std::string_view m_word;
};
