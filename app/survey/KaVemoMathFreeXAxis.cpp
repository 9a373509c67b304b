#include "app/survey/KaVemoMathFreeXAxis.h"

#include "app/survey/KaVemoMathAngles.h"

#include <cmath>

namespace {

// Shorter bases give no direction.
constexpr double kMinBase = 1e-10;

} // namespace

KaVemoMathFreeXAxis::KaVemoMathFreeXAxis(double e) : m_e(e) {}

int KaVemoMathFreeXAxis::Compute(double hz1, double hz2, double v1, double v2, double d1, double d2)
{
    // Horizontal distances reduced as the polar point reduces them.
    const double s1 = d1 * std::sin(v1) - m_e * std::cos(v1);
    const double s2 = d2 * std::sin(v2) - m_e * std::cos(v2);
    const double dx = s2 * std::cos(hz2) - s1 * std::cos(hz1);
    const double dy = s2 * std::sin(hz2) - s1 * std::sin(hz1);
    if (!(std::hypot(dx, dy) >= kMinBase))
        return kPointsCoincide;
    m_angle = NormalizeAngle(-std::atan2(dy, dx));
    return kComputed;
}
