#include "core/geometry/KaIntervall.h"

#include <algorithm>
#include <utility>

void KaIntervall(double& lo, double& hi, double a1, double a2, double b1, double b2)
{
    if (a1 > a2)
        std::swap(a1, a2);
    if (b1 > b2)
        std::swap(b1, b2);
    const double start = std::max(a1, b1);
    const double end = std::min(a2, b2);
    // A single common value is no common part when it ends one interval and starts the other.
    const bool touching = start == end && ((a2 == start && b1 == start) || (b2 == start && a1 == start));
    if (start > end || touching) {
        lo = hi = 0;
        return;
    }
    lo = start;
    hi = end;
}
