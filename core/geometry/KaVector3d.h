#pragma once
// Homogeneous 3D direction vector: w is 0.

#include "core/KasoExport.h"
#include "core/geometry/_MVector.h"

class KaAffinMap3d;
class KaFrame3d;
class KaPoint3d;

class KASO_API KaVector3d : public _MVector {
public:
    static const KaVector3d Null;
    static const KaVector3d XAxis;
    static const KaVector3d YAxis;
    static const KaVector3d ZAxis;

    KaVector3d() : _MVector(0, 0, 0, 0) {}
    KaVector3d(double x, double y, double z) : _MVector(0, x, y, z) {}
    // x, y, z from three doubles.
    explicit KaVector3d(const double* xyz) : _MVector(0, xyz[0], xyz[1], xyz[2]) {}
    // a·v1 + b·v2 + c·v3 of the frame.
    KaVector3d(const KaFrame3d& frame, double a, double b, double c);

    KaVector3d operator+(const KaVector3d& v) const;
    KaVector3d operator-(const KaVector3d& v) const;
    KaVector3d operator-() const;
    KaVector3d operator/(double divisor) const;
    KaPoint3d operator+(const KaPoint3d& p) const;
    KaVector3d& operator+=(const KaVector3d& v);
    KaVector3d& operator-=(const KaVector3d& v);
    KaVector3d& operator*=(double factor);
    KaVector3d& operator/=(double divisor);

    // this × v.
    KaVector3d cross(const KaVector3d& v) const;
    KaVector3d operator%(const KaVector3d& v) const { return cross(v); }
    KaVector3d& operator%=(const KaVector3d& v);
    double dot(const KaVector3d& v) const;

    double Norm() const { return Abs(); }
    // Unit length in place; a null vector stays null.
    KaVector3d& Normalize();
    // Angle to v in [0, π]; NaN when either vector is null.
    double Angle(const KaVector3d& v) const;

    bool IsNull(double tol) const;
    bool IsNormalized(double tol) const;
    bool IsDegenerate(double tol) const;
    // |this · v| < tol; neither vector is normalised first.
    bool IsPerpendicular(const KaVector3d& v, double tol) const;
    // Both at least tol long and at least tol apart in angle; opposite vectors are independent.
    bool IsLinearIndependent(const KaVector3d& v, double tol) const;

    KaPoint3d AsPoint() const;
    // Applies the map with the vector's own w (normally 0: no translation); then w is 0.
    KaVector3d& Transform(const KaAffinMap3d& map);
};

KASO_API KaVector3d operator*(const KaVector3d& v, double factor);
KASO_API KaVector3d operator*(double factor, const KaVector3d& v);
// Dot product.
KASO_API double operator*(const KaVector3d& a, const KaVector3d& b);
KASO_API double Angle(const KaVector3d& a, const KaVector3d& b);
KASO_API double Norm(const KaVector3d& v);
// A unit copy with w = 0; a null vector stays null.
KASO_API KaVector3d Normalized(const KaVector3d& v);

#include "core/geometry/KaPoint3d.h"
