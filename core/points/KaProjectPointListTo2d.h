#pragma once
// A point list expressed in the coordinates of its best-fit plane.

#include "core/KasoExport.h"

class KaPointList;

// Appends copies of the points of in to out, in the frame of the least-squares plane through them (the
// plane's arbitrary-axis x and y axes and its normal, origin at (0, 0, 0)), with z set to 0. The points
// out held before stay as they were. False, out unchanged, for a null out, fewer than three points or a
// plane that cannot be fitted.
KASO_API bool KaProjectPointListTo2d(KaPointList* out, const KaPointList& in);
