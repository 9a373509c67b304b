#pragma once
// Closest approach of two lines given by a point and a unit direction each.

#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

// Solves k·(d1 × d2) + t1·d1 − t2·d2 = p2 − p1 by Gauss elimination with relative maximum pivot, so that
// p1 + t1·d1 and p2 + t2·d2 are the closest points. False, t1 and t2 unchanged, when the system is singular.
bool SolveClosestApproach(const KaPoint3d& p1, const KaVector3d& d1, const KaPoint3d& p2, const KaVector3d& d2,
                          double& t1, double& t2);
