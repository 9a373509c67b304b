/*
 * Sets the host's current UCS from an origin and a normal, and reads directions back from it.
 * AcDbSetUcsFromPlane reduces a plane to those two values and hands them to AcDbSetUcs, the one
 * function here that changes the host's state. The reading functions fetch the current matrix at
 * each call, so their results hold only until the UCS changes.
 */
#include "cadplugin/AcDbUcs.h"

#include "cadhost/AcGeContext.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcedFunctions.h"
#include "core/geometry/KaVector.h"
#include "core/points/KaPoint.h"

#include <cmath>

bool AcDbSetUcs(const AcGePoint3d& origin, const double normal[3])
{
    KaVector n(normal[0], normal[1], normal[2]);
    const double length = n.Abs();
    // The negated comparison also rejects a NaN length, which a plain length <= 0 would let
    // through.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    n = n * (1 / length);
    // A normal along the world's z axis but for rounding gives that axis itself, so that what lies in the UCS
    // lies in the world's plan exactly.
    const double level = AcGeContext::gTol.equalVector();
    // KaVector counts its components from 1, so n[3] is z. Its sign survives the snap: (0, 0, -5)
    // becomes (0, 0, -1).
    if (std::fabs(n[1]) <= level && std::fabs(n[2]) <= level)
        n = KaVector(0.0, 0.0, n[3] < 0 ? -1.0 : 1.0);
    KaVector xAxis(3);
    KaVector yAxis(3);
    CalcArbitaryAlg(&xAxis, &yAxis, n);
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(origin, AcGeVector3d(xAxis[1], xAxis[2], xAxis[3]), AcGeVector3d(yAxis[1], yAxis[2], yAxis[3]),
                       AcGeVector3d(n[1], n[2], n[3]));
    return acedSetCurrentUCS(ucs) == Acad::eOk;
}

bool AcDbSetUcsFromPlane(const KaPlane* plane)
{
    if (!plane)
        return false;
    KaPoint foot;
    if (!plane->ProjectPoint(&foot, KaPoint()))
        return false;
    double normal[3] = {0, 0, 0};
    double d = 0;
    plane->Get(&normal[0], &normal[1], &normal[2], &d);
    return AcDbSetUcs(AcGePoint3d(foot.x, foot.y, foot.z), normal);
}

AcGeVector3d AcDbUcsNormal()
{
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    // Subtracting the image of the origin cancels the UCS's translation and leaves the pure
    // direction.
    return (ucs * AcGePoint3d(0, 0, 1)) - (ucs * AcGePoint3d::kOrigin);
}

AcGeVector3d AcDbUcsXAxis()
{
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    return (ucs * AcGePoint3d(1, 0, 0)) - (ucs * AcGePoint3d::kOrigin);
}

AcGeVector3d AcDbUprightInUcs(const AcGeVector3d& along, bool* turned)
{
    // Below this a component counts as none (of a unit vector).
    constexpr double kLevel = 1e-9;
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    AcGeVector3d zAxis;
    ucs.getCoordSystem(origin, xAxis, yAxis, zAxis);
    const double length = along.length();
    double across = length > 0 ? along.dotProduct(xAxis) / length : 0.0;
    double up = length > 0 ? along.dotProduct(yAxis) / length : 0.0;
    const double inPlane = std::hypot(across, up);
    // A zero vector has both components 0 and so takes this branch too, as does NaN; dividing by
    // inPlane below is then never a division by zero.
    if (!(inPlane > kLevel)) {
        across = 1;
        up = 0;
    } else {
        across /= inPlane;
        up /= inPlane;
    }
    // Within the tolerance the sign of up decides, outside it the sign of across. (-0.01, 0.99995)
    // stays, (0.01, -0.99995) is turned, and so is (-0.5, 0.866).
    const bool turn =
        across < -kUprightAcrossTolerance || (std::fabs(across) <= kUprightAcrossTolerance && up < 0);
    if (turned)
        *turned = turn;
    if (turn) {
        across = -across;
        up = -up;
    }
    return (xAxis * across + yAxis * up).normal();
}
