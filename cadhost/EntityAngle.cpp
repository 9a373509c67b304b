/*
 * Converts between world directions and angles about a plane's normal by going through the plane's
 * own axes, with resulting angles folded into a half-open turn.
 */
#include "cadhost/EntityAngle.h"

#include "core/geometry/KaNormAngle.h"

#include <cmath>
#include <numbers>

namespace cadhost {

double HalfOpenTurn(double angle)
{
    const double a = NormAngle(angle);
    return a >= 2.0 * std::numbers::pi ? 0.0 : a;
}

double AngleInPlane(const AcGeVector3d& direction, const AcGeVector3d& normal)
{
    const AcGeVector3d local = AcGeMatrix3d::worldToPlane(normal) * direction;
    // A direction along the normal has no projection in the plane, so its angle is given as 0.
    if (std::fabs(local.x) < 1e-300 && std::fabs(local.y) < 1e-300)
        return 0.0;
    return HalfOpenTurn(std::atan2(local.y, local.x));
}

AcGeVector3d DirectionInPlane(double angle, const AcGeVector3d& normal)
{
    return AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d(std::cos(angle), std::sin(angle), 0.0);
}

double MapAngleInPlane(const AcGeMatrix3d& matrix, double angle, AcGeVector3d& normal)
{
    // This has to come first, as it needs the old normal that the next line overwrites.
    const AcGeVector3d direction = matrix * DirectionInPlane(angle, normal);
    normal = (matrix * normal).normal();
    return AngleInPlane(direction, normal);
}

} // namespace cadhost
