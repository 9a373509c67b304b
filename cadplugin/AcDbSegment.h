#pragma once
// A straight piece between two host points (world coordinates), as the polyline joiner takes them.

#include "cadhost/AcGePoint3d.h"

struct AcDbSegment {
    AcGePoint3d start;
    AcGePoint3d end;
};
