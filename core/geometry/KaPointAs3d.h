#pragma once
// Coordinates of a list point as a homogeneous 3D point and back.

#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"

inline KaPoint3d AsPoint3d(const KaPoint& p) { return {p.x, p.y, p.z}; }

// x, y, z of target from p; nothing else of target changes.
inline void SetXYZ(KaPoint& target, const KaPoint3d& p)
{
    target.x = p.x();
    target.y = p.y();
    target.z = p.z();
}
