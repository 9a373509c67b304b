#pragma once
// 3D plane n·x + d = 0 with a unit normal n; n·x + d is the signed distance of x.

#include "core/KasoExport.h"
#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

class KASO_API KaPlane3d {
public:
    // n = normal normalised, d as given.
    KaPlane3d(const KaVector3d& normal, double d);
    // Through point; the normal is turned towards the origin, so that d is not negative.
    KaPlane3d(const KaPoint3d& point, const KaVector3d& normal);
    // Through point, spanned by v1 and v2 (normal v2 × v1, turned as above).
    KaPlane3d(const KaPoint3d& point, const KaVector3d& v1, const KaVector3d& v2);
    // The fitted plane through three points; a null normal and d = 0 when they are collinear or coincide.
    KaPlane3d(const KaPoint3d& p1, const KaPoint3d& p2, const KaPoint3d& p3);

    const KaVector3d& GetNorm() const { return m_normal; }
    void SetNorm(const KaVector3d& v);
    double GetDist() const { return m_d; }
    void SetDist(double d) { m_d = d; }

    // Signed distance of p.
    double Dist(const KaPoint3d& p) const;
    // Foot of p on the plane.
    KaPoint3d Projection(const KaPoint3d& p) const;

    // 0 and point = where the infinite line meets the plane; 1, point unchanged, when the line is parallel.
    int Intersect(const KaLine3d& line, KaPoint3d& point) const;
    // 0 and the start and direction of the line the two planes share; -1, line unchanged, when they are
    // parallel. The start lies on z = 0, or on x = 0 or y = 0 for a line parallel to the xy-plane.
    int Intersect(const KaPlane3d& other, KaLine3d& line) const;

    // The caller's message (up to 1500 characters) to the debugger output.
    void DbgPrintf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    // Turns the normal to the origin's side of point, normalises it and puts the plane through point.
    void Through(const KaPoint3d& point, KaVector3d normal);

    KaVector3d m_normal;
    double m_d = 0;
};
