#pragma once
// Whether two triangles in space intersect: Möller's interval test (1997), with the coplanar case decided
// in the projection onto the coordinate plane nearest to the triangles' plane.

#include "core/KasoExport.h"

// Each argument holds x, y, z of a corner: v0, v1, v2 of the first triangle, u0, u1, u2 of the second.
// Non-zero when the triangles intersect or touch, else 0. Plane distances below 1e-6 count as 0.
KASO_API int tri_tri_intersect(const double v0[3], const double v1[3], const double v2[3], const double u0[3],
                               const double u1[3], const double u2[3]);
