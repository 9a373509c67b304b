#include "core/points/KaGsiSexagesimal.h"

#include <cmath>
#include <numbers>

double KaGsiSexagesimalToRadian(double digits)
{
    const double magnitude = std::fabs(digits);
    const double degrees = std::floor(magnitude / 100000);
    const double minutes = std::floor(std::fmod(magnitude, 100000) / 1000);
    const double seconds = std::fmod(magnitude, 1000) / 10;
    const double angle = (degrees + minutes / 60 + seconds / 3600) * std::numbers::pi / 180;
    return digits < 0 ? -angle : angle;
}
