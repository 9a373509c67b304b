#pragma once
// Axis-parallel box of pixels with int32 limits; empty: (INT_MAX, INT_MAX, INT_MIN, INT_MIN).

#include "core/geometry/TKaBoundingBox2d.h"

#include <cstdint>

class KaIntBoundingBox2d : public TKaBoundingBox2d<std::int32_t> {
public:
    using TKaBoundingBox2d<std::int32_t>::TKaBoundingBox2d;
    // Makes the box empty.
    void Reset() { MakeEmpty(); }
};
