#pragma once
// Axis-parallel box of the plane with double limits; empty: (DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX).

#include "core/geometry/TKaBoundingBox2d.h"

class KaBoundingBox2d : public TKaBoundingBox2d<double> {
public:
    using TKaBoundingBox2d<double>::TKaBoundingBox2d;
    // Makes the box empty.
    void Init() { MakeEmpty(); }
};
