#pragma once
// A point of the line two planes a·x + da = 0 and b·x + db = 0 share (normals of any length).

#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

// The point on z = 0 whenever the line crosses that plane; for a line parallel to it, the point on x = 0 or
// y = 0, whichever the line crosses more steeply. False, start unchanged, when the normals are parallel.
bool KaPlaneLineStart(const KaVector3d& a, double da, const KaVector3d& b, double db, KaPoint3d& start);
