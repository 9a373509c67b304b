#pragma once
// Triangle in space, with ray and triangle intersection.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

#include <cstdint>
#include <string>

class KaLine3d;

class KASO_API KaTrinagle3d {
public:
    // Results of the ray intersection.
    enum eIntersect : std::int32_t {
        IntersectDegenerate = -1, // the corners lie on one line
        IntersectNone = 0,
        IntersectPoint = 1,
        IntersectInPlane = 2, // the ray runs in the triangle's plane
    };

    // Three times (0, 0, 0, 1).
    KaTrinagle3d() = default;
    KaTrinagle3d(const KaPoint3d& p0, const KaPoint3d& p1, const KaPoint3d& p2) : m_p{p0, p1, p2} {}
    KaTrinagle3d(const KaTrinagle3d& other) = default;
    KaTrinagle3d& operator=(const KaTrinagle3d& other) = default;
    virtual ~KaTrinagle3d();

    void Set(const KaPoint3d& p0, const KaPoint3d& p1, const KaPoint3d& p2);
    // Corner i, 0 to 2.
    const KaPoint3d& P(int i) const { return m_p[i]; }

    // The ray from the line's start along its unit direction. IntersectPoint: point is where it meets the
    // triangle and *t (unless t is null) its distance along the ray. IntersectNone also for a triangle
    // behind the start; point is written as soon as the ray meets the triangle's plane ahead, also when
    // the meeting lies outside the triangle.
    int Intersect(const KaLine3d& line, KaPoint3d& point, double* t) const;
    // Non-zero when the two triangles intersect or touch (tri_tri_intersect).
    int Intersect(const KaTrinagle3d& other) const;

    // The triangle as an ASCII PLY file of three vertices and one face, written aside and then renamed over
    // the file. False when it cannot be written.
    bool WriteAsPly(const std::wstring& path) const;

private:
    KaPoint3d m_p[3];
};
