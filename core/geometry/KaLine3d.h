#pragma once
// 3D line through a start and an end point, with its unit direction.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

class KASO_API KaLine3d {
public:
    KaLine3d() = default;
    // Direction from p1 to p2; the two points must differ.
    KaLine3d(const KaPoint3d& p1, const KaPoint3d& p2);
    // End = start + the unit direction.
    KaLine3d(const KaPoint3d& start, const KaVector3d& direction);

    const KaPoint3d& getStart() const { return m_start; }
    const KaPoint3d& getEnd() const { return m_end; }
    const KaVector3d& getDirection() const { return m_direction; }
    void setStart(const KaPoint3d& p) { m_start = p; }
    // With recalc the direction becomes that from start to the new end.
    void setEnd(const KaPoint3d& p, bool recalc = false);
    // Normalised; start and end stay.
    void setDirection(const KaVector3d& v);

    double getLength() const;
    // start + t·direction.
    KaPoint3d Evaluate(double t) const;

    // foot = the foot of p on the infinite line, always written. Unless unbounded, false when the foot
    // lies before the start or beyond the end.
    bool getClosestPointTo(const KaPoint3d& p, KaPoint3d& foot, bool unbounded) const;
    // Perpendicular distance of p from the infinite line.
    double getNormDistance(const KaPoint3d& p) const;
    double getNormDistance(const KaPoint3d& p, KaPoint3d& foot) const;
    // inside: the foot lies in the axis-parallel box of start and end, bounds included.
    double getNormDistance(const KaPoint3d& p, bool& inside) const;
    // dist = distance from the start to p; true when p lies on the line.
    bool getDistAtPoint(const KaPoint3d& p, double& dist) const;

    // Closest approach of the two lines: their distance there, and point = the middle of the two closest
    // points; -1, point unchanged, when the lines are within 1° of parallel.
    double Intersect(const KaLine3d& other, KaPoint3d& point) const;

    void DbgPrintf(const char* label) const;

private:
    KaPoint3d m_start;
    KaPoint3d m_end;
    KaVector3d m_direction;
};
