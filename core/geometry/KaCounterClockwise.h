#pragma once
// Orientation of three points in the plane: only x and y count.

#include "core/KasoExport.h"

class KaPoint;
class KaPoint3d;

// With d1 = p1 - p0 and d2 = p2 - p0: 1 for a counter-clockwise turn, -1 for a clockwise one. For
// collinear points: -1 when p2 lies behind p0, 1 when it lies beyond p1, 0 when it lies between p0 and p1
// or on one of them.
KASO_API int KaCounterClockwise(const KaPoint& p0, const KaPoint& p1, const KaPoint& p2);
KASO_API int CounterClockwise(const KaPoint3d& p0, const KaPoint3d& p1, const KaPoint3d& p2);
