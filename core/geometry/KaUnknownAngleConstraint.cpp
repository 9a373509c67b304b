#include "core/geometry/KaUnknownAngleConstraint.h"

#include "core/geometry/KaVector3d.h"

#include <cmath>

KaUnknownAngleConstraint::KaUnknownAngleConstraint(const KaVector3d& line1, const KaVector3d& line2,
                                                   const KaVector3d& line3, const KaVector3d& line4)
{
    const double a = GetK(line1), b = GetK(line2), c = GetK(line3), d = GetK(line4);
    const double l = a - b - c + d;
    const double alpha = (a * d - b * c) / l;
    SetCircle(alpha, 0, std::sqrt(std::fabs((a * b - c * d) * (a - b) / l + alpha * alpha - a * b)));
}
