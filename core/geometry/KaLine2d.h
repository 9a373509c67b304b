#pragma once
// Line in the plane through a start and an end point; the line operations treat it as infinite.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint2d.h"

class KASO_API KaLine2d {
public:
    KaLine2d() = default;
    KaLine2d(const KaPoint2d& start, const KaPoint2d& end) : m_start(start), m_end(end) {}
    KaLine2d(double x1, double y1, double x2, double y2) : m_start(x1, y1), m_end(x2, y2) {}
    KaLine2d(const KaLine2d& other) = default;
    KaLine2d& operator=(const KaLine2d& other) = default;
    virtual ~KaLine2d();

    // The start for 0, the end for any other value.
    const KaPoint2d& operator[](int i) const { return i == 0 ? m_start : m_end; }
    KaPoint2d& operator[](int i) { return i == 0 ? m_start : m_end; }
    void setStart(const KaPoint2d& p) { m_start = p; }
    void setEnd(const KaPoint2d& p) { m_end = p; }

    double length() const;

    // Where the two infinite lines meet; false, point unchanged, when they are parallel or either has
    // length 0.
    bool interSect(const KaLine2d& other, KaPoint2d& point) const;
    // The distance of p's foot on the line from the start, positive toward the end; across, when given,
    // receives p's offset from the line, positive on the left of start → end. 0 for a line of length 0.
    double DistanceFromP1(const KaPoint2d& p, double* across = nullptr) const;
    double DistanceFromP1(double x, double y, double* across = nullptr) const;

    void DbgPrintf(const char* label) const;

private:
    KaPoint2d m_start;
    KaPoint2d m_end;
};
