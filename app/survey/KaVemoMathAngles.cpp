#include "app/survey/KaVemoMathAngles.h"

#include "core/geometry/KaNormAngle.h"
#include "core/geometry/KaUnit.h"

#include <cmath>
#include <numbers>

double NormalizeAngle(double a) { return NormAngle(a); }

double Azimuth(double dy, double dx) { return std::numbers::pi / 2 - std::atan2(dy, dx); }

double HzToReadingGon(double hz)
{
    constexpr double kTurnGon = 400;
    double gon = 500 - hz * kGonPerRadian;
    if (!std::isfinite(gon))
        return gon;
    // Far away, whole turns no longer change the value: take the remainder first.
    if (std::fabs(gon) > 1e9)
        gon = std::fmod(gon, kTurnGon);
    while (gon > kTurnGon)
        gon -= kTurnGon;
    while (gon < 0)
        gon += kTurnGon;
    return gon;
}
