#pragma once
// Centre of gravity of a point list.

#include "core/KasoExport.h"

class KaPoint;
class KaPointList;

// A point with id 0 whose x, y, z are the means of the points' coordinates and whose dx, dy, dz are the
// sums of their dx, dy, dz; (0, 0, 0) for an empty list.
KASO_API KaPoint KaCalcGravitycenter(const KaPointList& list);
