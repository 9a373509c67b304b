#pragma once
// A direction or displacement in space, in drawing units.

#include "cadhost/AcGeContext.h"
#include "cadhost/CadhostExport.h"

class AcGeMatrix3d;

class CADHOST_API AcGeVector3d {
public:
    AcGeVector3d() = default;
    AcGeVector3d(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

    static const AcGeVector3d kIdentity; // the zero vector
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    AcGeVector3d& operator+=(const AcGeVector3d& v) { return *this = *this + v; }
    AcGeVector3d& operator-=(const AcGeVector3d& v) { return *this = *this - v; }
    AcGeVector3d& operator*=(double s) { return *this = *this * s; }
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }

    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const;
    double length() const;
    double lengthSqrd() const { return dotProduct(*this); }
    // A zero-length vector (within the tolerance's equalVector) stays as it is.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol) { return *this = normal(tol); }
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    // The unit x axis that the arbitrary-axis rule gives for this vector as a normal: (0,1,0) × this when
    // |x| and |y| are both below 1/64, else (0,0,1) × this.
    AcGeVector3d perpVector() const;
    // Angle in [0, π] between the two vectors, in radian.
    double angleTo(const AcGeVector3d& v) const;
    // Angle in [0, 2π) turning this vector into v counter-clockwise about reference, in radian.
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
    // Turns the vector by angle (radian) about axis, counter-clockwise looking against the axis.
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    // The rotation that turns this vector into the direction of v. When the two are opposite it turns by π
    // about axis if that is given (not zero), else about world z when this vector lies in the xy plane, else
    // about perpVector().
    AcGeMatrix3d rotateTo(const AcGeVector3d& v, const AcGeVector3d& axis = AcGeVector3d::kIdentity) const;
    AcGeVector3d& transformBy(const AcGeMatrix3d& matrix);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v)
{
    return v * s;
}
