#pragma once
// Origin and three axis vectors, neither unit nor orthogonal of necessity.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

class KASO_API KaFrame3d {
public:
    KaFrame3d() = default;
    KaFrame3d(const KaPoint3d& origin, const KaVector3d& v1, const KaVector3d& v2, const KaVector3d& v3)
        : m_origin(origin), m_v1(v1), m_v2(v2), m_v3(v3)
    {
    }

    KaPoint3d Origin() const { return m_origin; }
    KaPoint3d& Origin() { return m_origin; }
    KaVector3d v1() const { return m_v1; }
    KaVector3d v2() const { return m_v2; }
    KaVector3d v3() const { return m_v3; }
    KaVector3d& v1() { return m_v1; }
    KaVector3d& v2() { return m_v2; }
    KaVector3d& v3() { return m_v3; }

private:
    KaPoint3d m_origin;
    KaVector3d m_v1 = KaVector3d(1, 0, 0);
    KaVector3d m_v2 = KaVector3d(0, 1, 0);
    KaVector3d m_v3 = KaVector3d(0, 0, 1);
};
