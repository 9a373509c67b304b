#pragma once
// Convex hull of points of the plane.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint2d.h"

#include <vector>

// The corners of the convex hull, clockwise (y axis upwards), starting at the lowest point (the rightmost
// of several), each once; points on an edge between two corners are not corners. Points that are not
// finite are left out. Empty for no points; one point for points that all coincide; the two ends for
// points on one line. O(n log n).
KASO_API std::vector<KaPoint2d> ChansConvexHullAlgorithm(const std::vector<KaPoint2d>& points);
