#pragma once
// Triangle (a, b, c) or quadrilateral (a, b, c, d) of the plane with an inside test; a face that is not
// set contains nothing.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint2d.h"
#include "core/geometry/KaVector2d.h"

class KASO_API KaFace2d {
public:
    // Not set.
    KaFace2d() = default;
    KaFace2d(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c) { set(a, b, c); }
    KaFace2d(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c, const KaVector2d& d) { set(a, b, c, d); }
    KaFace2d(const KaFace2d& other) = default;
    KaFace2d& operator=(const KaFace2d& other) = default;

    // A triangle; the fourth corner stays as it was.
    void set(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c);
    void set(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c, const KaVector2d& d);

    // Edges and corners belong to the face. A quadrilateral contains the points of its triangles
    // (a, b, c) and (c, d, a).
    bool isInside(const KaPoint2d& p) const;

    void DbgPrintf(const char* label) const;

private:
    KaVector2d m_a, m_b, m_c, m_d;
    unsigned char m_isTriangle = 0;
    unsigned char m_isSet = 0;
};
