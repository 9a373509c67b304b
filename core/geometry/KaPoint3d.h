#pragma once
// Homogeneous 3D point: w is 1.

#include "core/KasoExport.h"
#include "core/geometry/KaVector3d.h"
#include "core/geometry/_MVector.h"

class KaAffinMap3d;
class KaFrame3d;

class KASO_API KaPoint3d : public _MVector {
public:
    static const KaPoint3d origin;

    KaPoint3d() : _MVector(1, 0, 0, 0) {}
    KaPoint3d(double x, double y, double z) : _MVector(1, x, y, z) {}
    // The point with frame coordinates a, b, c.
    KaPoint3d(const KaFrame3d& frame, double a, double b, double c);

    KaPoint3d operator+(const KaVector3d& v) const;
    KaPoint3d operator-(const KaVector3d& v) const;
    KaVector3d operator-(const KaPoint3d& p) const;
    KaPoint3d& operator+=(const KaVector3d& v);
    KaPoint3d& operator-=(const KaVector3d& v);

    double Distance(const KaPoint3d& p) const;
    double Distance2(const KaPoint3d& p) const;
    KaPoint3d MiddlePoint(const KaPoint3d& p) const;
    // Every coordinate differs by less than tol.
    bool IsSame(const KaPoint3d& p, double tol) const;

    KaVector3d AsVector() const;
    // Applies the map with the point's own w; then w is 1.
    KaPoint3d& Transform(const KaAffinMap3d& map);
};

// (a·p + b·q) / (a + b); a + b must not be 0.
KASO_API KaPoint3d AffinCombination(const KaPoint3d& p, const KaPoint3d& q, double a, double b);
