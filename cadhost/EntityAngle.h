#pragma once
// Angle helpers shared by the entities that keep an angle in their own plane system.

#include "cadhost/AcGeMatrix3d.h"

namespace cadhost {

// The angle in [0, 2π).
double HalfOpenTurn(double angle);
// The angle (radian, [0, 2π)) of a world direction in the plane system of normal, measured from its x axis.
double AngleInPlane(const AcGeVector3d& direction, const AcGeVector3d& normal);
// The world direction of angle (radian) in the plane system of normal.
AcGeVector3d DirectionInPlane(double angle, const AcGeVector3d& normal);

// Maps an angle about normal (see AngleInPlane) by a map: normal becomes the mapped normal, and the result
// is the mapped direction's angle about it.
double MapAngleInPlane(const AcGeMatrix3d& matrix, double angle, AcGeVector3d& normal);

} // namespace cadhost
