#pragma once
// Segment between two points; the segment tests use only x and y.

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"

class KASO_API KaLine {
public:
    // Two zero points.
    KaLine() = default;
    // The points (x1, y1, z1) and (x2, y2, z2), ids 0.
    KaLine(double x1, double y1, double z1, double x2, double y2, double z2);
    KaLine(const KaLine& other) = default;
    KaLine& operator=(const KaLine& other) = default;

    const KaPoint& GetStart() const { return m_start; }
    const KaPoint& GetEnd() const { return m_end; }

    // Exchanges the two points (whole) when start x > end x, or start y > end y.
    void Adjust();

private:
    KaPoint m_start;
    KaPoint m_end;
};

// The two segments cross or touch in x and y.
KASO_API bool KaIntersect(const KaLine& a, const KaLine& b);
