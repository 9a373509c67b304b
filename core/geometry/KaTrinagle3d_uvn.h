#pragma once
// Triangle with its edge vectors u = P1 - P0, v = P2 - P0 and its normal n = u × v (not normalised) kept,
// so that many rays can be tested against it.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaTrinagle3d.h"
#include "core/geometry/KaVector3d.h"

class KaLine3d;

class KASO_API KaTrinagle3d_uvn {
public:
    explicit KaTrinagle3d_uvn(const KaTrinagle3d& triangle);
    KaTrinagle3d_uvn(const KaTrinagle3d_uvn& other) = default;
    KaTrinagle3d_uvn(KaTrinagle3d_uvn&& other) = default;
    KaTrinagle3d_uvn& operator=(const KaTrinagle3d_uvn& other) = default;
    KaTrinagle3d_uvn& operator=(KaTrinagle3d_uvn&& other) = default;

    // Every component of n is below 1e-6: the corners lie on one line.
    bool IsDegenerate() const;
    // As KaTrinagle3d::Intersect, without the test for a degenerate triangle (never IntersectDegenerate).
    int Intersect(const KaLine3d& line, KaPoint3d& point, double* t) const;

private:
    KaPoint3d m_p0, m_p1, m_p2;
    KaVector3d m_u, m_v, m_n;
};
