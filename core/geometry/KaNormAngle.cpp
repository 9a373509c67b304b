#include "core/geometry/KaNormAngle.h"

#include <cmath>

double NormAngle(double a)
{
    constexpr double kTurn = 6.283185307179586;
    // Far beyond a few turns, whole turns no longer change a: take the remainder first.
    constexpr double kFar = 1e9;
    if (!std::isfinite(a))
        return a;
    if (std::fabs(a) > kFar)
        a = std::fmod(a, kTurn);
    if (a < 0) {
        while (a < 0)
            a += kTurn;
    } else {
        while (a > kTurn)
            a -= kTurn;
    }
    return a;
}
