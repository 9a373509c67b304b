#pragma once
// The host's user coordinate system (UCS) set from an origin and a normal, or from a plane; its z axis.

#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"
#include "core/geometry/KaPlane.h"

// Makes the system with origin (world coordinates) and z axis along normal (any length) the current UCS; its x
// and y axes follow the arbitrary-axis rule of the normalised normal. A normal within the host's vector
// tolerance of the world's z axis (or its opposite) gives that axis exactly. False, the UCS unchanged, for a zero
// normal or when the host refuses.
bool AcDbSetUcs(const AcGePoint3d& origin, const double normal[3]);
// The UCS in the plane: origin at the foot of the world origin on it, z axis along its normal (A, B, C).
// False, the UCS unchanged, for null or a plane without a normal.
bool AcDbSetUcsFromPlane(const KaPlane* plane);
// The current UCS's z axis and x axis as world vectors.
AcGeVector3d AcDbUcsNormal();
AcGeVector3d AcDbUcsXAxis();
// A reading direction for text in the current UCS's plane: along (world) projected into that plane, as a unit
// world vector, turned by half a turn where it would read right to left, or top to bottom, in the UCS (turned
// then set). A direction within kUprightAcrossTolerance of the UCS's y axis (about one degree either way) reads
// bottom to top, so that the noise of measured points cannot make a label along a wall read top to bottom. The
// UCS's x axis when along stands perpendicular to the plane.
constexpr double kUprightAcrossTolerance = 0.0175; // of a unit vector's component across
AcGeVector3d AcDbUprightInUcs(const AcGeVector3d& along, bool* turned = nullptr);
