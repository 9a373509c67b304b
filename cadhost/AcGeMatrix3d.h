#pragma once
// A 4×4 matrix applied to column vectors: the upper-left 3×3 block is the linear part, the fourth column the
// translation.

#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"
#include "cadhost/CadhostExport.h"

class CADHOST_API AcGeMatrix3d {
public:
    // Identity.
    AcGeMatrix3d();

    static const AcGeMatrix3d kIdentity;

    // this · other: other applies first.
    AcGeMatrix3d operator*(const AcGeMatrix3d& other) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& other) { return *this = *this * other; }
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }
    bool isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix3d& other) const { return isEqualTo(other); }

    AcGeMatrix3d& setToIdentity();
    // Coordinates in the system (origin, x, y, z) to world coordinates: the axes are the columns.
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                 const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) const;
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    // Turns by angle (radian) counter-clockwise about the line through center along axis.
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // The map from world coordinates into the entity system of the arbitrary-axis rule for normal, or back.
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);

    // The inverse; a singular matrix is returned unchanged.
    AcGeMatrix3d inverse() const;
    AcGeMatrix3d& invert() { return *this = inverse(); }
    AcGeMatrix3d transpose() const;
    // Determinant of the linear part.
    double det() const;
    AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    // Whether the linear part is a rotation or reflection (orthonormal columns) and the last row is 0 0 0 1.
    bool isOrthonormal(const AcGeTol& tol = AcGeContext::gTol) const;
    // Whether the linear part is a rotation or reflection times one scale factor.
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    // The scale factor of a uniformly scaled map (length of the first column).
    double scale() const;

    double entry[4][4];
};

inline AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p)
{
    return AcGePoint3d(p).transformBy(m);
}
inline AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v)
{
    return AcGeVector3d(v).transformBy(m);
}
