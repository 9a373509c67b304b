#include "core/geometry/KaKnownAngleConstraint.h"

#include "core/geometry/KaVector3d.h"

#include <cmath>

KaKnownAngleConstraint::KaKnownAngleConstraint(const KaVector3d& line1, const KaVector3d& line2, double theta)
{
    if (theta == 0)
        return;
    const double a = GetK(line1);
    const double b = GetK(line2);
    SetCircle((a + b) / 2, (a - b) / (2 * std::tan(theta)), std::fabs((a - b) / (2 * std::sin(theta))));
}
