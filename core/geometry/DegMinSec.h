#pragma once
// An angle in degrees split into whole degrees, whole minutes and seconds.

#include "core/KasoExport.h"

#include <string>

struct KASO_API DegMinSec {
    DegMinSec() = default;
    DegMinSec(int degrees, int minutes, double seconds) : degrees(degrees), minutes(minutes), seconds(seconds) {}
    // Splits decimal degrees downwards: −10.5 gives −11°, 30', 0".
    explicit DegMinSec(double decimalDegrees);

    // Decimal degrees: (seconds / 60 + minutes) / 60 + degrees.
    double GetDMS() const;
    // The text "D° M' S.SSS\"" of decimal degrees, rounded to the shown thousandth of a second and carried
    // (never 60 seconds or minutes); a negative angle is shown as a negative whole: −10.5 gives
    // "-10° 30' 0.000\"".
    static std::wstring Text(double decimalDegrees);

    int degrees = 0;
    int minutes = 0;
    double seconds = 0;
};
