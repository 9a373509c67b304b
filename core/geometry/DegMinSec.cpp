#include "core/geometry/DegMinSec.h"

#include "core/util/KaNumberText.h"

#include <cmath>

DegMinSec::DegMinSec(double decimalDegrees)
{
    const double d = std::floor(decimalDegrees);
    const double r = (decimalDegrees - d) * 60;
    const double m = std::floor(r);
    degrees = static_cast<int>(d);
    minutes = static_cast<int>(m);
    seconds = (r - m) * 60;
}

double DegMinSec::GetDMS() const { return (seconds / 60 + minutes) / 60 + degrees; }

std::wstring DegMinSec::Text(double decimalDegrees)
{
    if (!std::isfinite(decimalDegrees))
        return StringPrintfC(L"%f°", decimalDegrees);
    // Whole thousandths of a second, so that the rounding carries into the minutes and degrees.
    const long long total = std::llround(std::fabs(decimalDegrees) * 3600000.0);
    const long long degrees = total / 3600000;
    const long long minutes = total / 60000 % 60;
    const double seconds = static_cast<double>(total % 60000) / 1000.0;
    return StringPrintfC(L"%s%lld° %lld' %.3f\"", decimalDegrees < 0 && total > 0 ? "-" : "", degrees, minutes,
                         seconds);
}
