#pragma once
// The axis-parallel line from a point towards another: the point that keeps the other's coordinate along
// the axis of the largest difference and this point's coordinates along the other two.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

class KASO_API KaCadOrthoLine {
public:
    // Not valid for identical points; the result is then b.
    KaCadOrthoLine(const KaPoint3d& a, const KaPoint3d& b);
    KaCadOrthoLine(const KaCadOrthoLine& other) = default;
    KaCadOrthoLine& operator=(const KaCadOrthoLine& other) = default;
    virtual ~KaCadOrthoLine();

    bool IsValid() const { return m_valid; }

    // a → result is parallel to a coordinate axis.
    KaPoint3d result;

private:
    KaPoint3d m_a;
    KaPoint3d m_b;
    bool m_valid = false;
};
