#pragma once
// Conversions from the core library's points to the host's, and the entity makers the drawing commands share.
// A maker returns a new entity, not yet in a database; append it with AcDbConnector::Append.

#include "cadhost/AcDbLine.h"
#include "cadhost/AcGePoint3d.h"
#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"

AcGePoint3d AcDbPointFromKaPoint(const KaPoint& point);
AcGePoint3d AcDbPointFromVector(const KaPoint3d& point);
// A line from a to b (world coordinates).
AcDbLine* AcDbMakeLine(const KaPoint3d& a, const KaPoint3d& b);

// The arc of a polyline segment from p1 to p2 with bulge b (the tangent of a quarter of the included angle):
// centre, radius and the start and end angle (radian, in [0, 2π)) in the xy plane.
enum class AcDbBulgeStatus {
    Arc = 0,       // an arc: the outputs are set
    Straight = 1,  // bulge 0: a straight segment, outputs untouched
    SamePoint = -1,// p1 and p2 coincide in the xy plane
    NotLevel = -2, // p1 and p2 lie at different heights
};
AcDbBulgeStatus AcDbBulgeToArc(const AcGePoint3d& p1, const AcGePoint3d& p2, double bulge, AcGePoint3d& centre,
                               double& radius, double& startAngle, double& endAngle);
// atan2 that stays finite: 0 for (0, 0), ±π/2 where x vanishes against y (radian).
double KaSafeAtan2(double y, double x);
