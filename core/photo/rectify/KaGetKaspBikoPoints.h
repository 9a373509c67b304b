#pragma once
// The image border of a plane rectification in its photo.

#include "core/KasoExport.h"

class KaKaspTrafo;
class KaPhoto;
class KaPointList;

// Replaces out by the rectification's valid region when it has one; otherwise by the corners of the
// photo's pixel region in image coordinates, in the order (x min, y min), (x max, y min), (x max, y max),
// (x min, y max), and when the rectification compensates distortion with 8 points more on each edge
// between them (36 in all, so that the border can bend); those points are numbered from 1. Returns the
// number of points; 0 for a null rectification, or for a null photo when the region is empty.
KASO_API int KaGetKaspBikoPoints(KaPointList& out, KaPhoto* photo, const KaKaspTrafo* kasp);
