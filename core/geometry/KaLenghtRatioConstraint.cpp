#include "core/geometry/KaLenghtRatioConstraint.h"

#include "core/geometry/KaVector3d.h"

#include <cmath>

KaLenghtRatioConstraint::KaLenghtRatioConstraint(const KaVector3d& segment1, const KaVector3d& segment2, double s)
{
    const double x1 = segment1.x(), y1 = segment1.y();
    const double x2 = segment2.x(), y2 = segment2.y();
    const double s2 = s * s;
    const double d = y1 * y1 - s2 * y2 * y2;
    SetCircle((x1 * y1 - s2 * x2 * y2) / d, 0, std::fabs(s * (x2 * y1 - x1 * y2) / d));
}
