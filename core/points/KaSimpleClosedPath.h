#pragma once
// Orders points into a simple closed path in the x-y plane around their lowest point.

#include "core/KasoExport.h"

class KaPointList;

// Replaces the points of out by copies of the points of in, sorted by their angle (a pseudo-angle in
// degrees, [0, 360), kept in each copy's r1) around the point of smallest y (the first of equal ones).
// Points of equal angle keep their order in in. Returns the number of points in out; 0 for a null out.
KASO_API int KaSimpleClosedPath(const KaPointList& in, KaPointList* out);
