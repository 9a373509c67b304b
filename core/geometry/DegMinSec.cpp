#include "core/geometry/DegMinSec.h"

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
