/*
 * Builds, combines, inverts and tests 4×4 maps for column vectors. The builders start from the
 * identity and fill in only the linear part and the translation, so their last row stays 0 0 0 1.
 * The static factories mostly run a set function on a temporary and return the result. det and
 * inverse read just the upper three rows and so take that last row for granted. The similarity
 * test divides out scale() and leaves the rest to isOrthonormal.
 */
#include "cadhost/AcGeMatrix3d.h"

#include <algorithm>
#include <cmath>

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d::AcGeMatrix3d()
{
    setToIdentity();
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& other) const
{
    // A separate result is needed because each entry reads a whole row and column of the operands.
    // The right factor applies first: translation by (1,0,0) times scaling by 2 takes the point
    // (1,0,0) to (3,0,0).
    AcGeMatrix3d result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += entry[r][k] * other.entry[k][c];
            result.entry[r][c] = sum;
        }
    return result;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - other.entry[r][c]) > tol.equalVector())
                return false;
    return true;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis)
{
    // Clears old contents, the last row included. The axes are then taken as given, neither
    // normalised nor checked for right angles, so skewed axes give a skewed map.
    setToIdentity();
    const AcGeVector3d axes[3] = {xAxis, yAxis, zAxis};
    for (int c = 0; c < 3; ++c) {
        entry[0][c] = axes[c].x;
        entry[1][c] = axes[c].y;
        entry[2][c] = axes[c].z;
    }
    entry[0][3] = origin.x;
    entry[1][3] = origin.y;
    entry[2][3] = origin.z;
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const
{
    origin = {entry[0][3], entry[1][3], entry[2][3]};
    xAxis = {entry[0][0], entry[1][0], entry[2][0]};
    yAxis = {entry[0][1], entry[1][1], entry[2][1]};
    zAxis = {entry[0][2], entry[1][2], entry[2][2]};
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    setToIdentity();
    // The entries below form a rotation only for an axis of unit length.
    const AcGeVector3d u = axis.normal();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // Rodrigues' rotation formula. A quarter turn about z has c = 0, s = 1 and t = 1, so
    // entry[1][0] is 1 and entry[0][1] is -1: x turns to y.
    entry[0][0] = t * u.x * u.x + c;
    entry[0][1] = t * u.x * u.y - s * u.z;
    entry[0][2] = t * u.x * u.z + s * u.y;
    entry[1][0] = t * u.x * u.y + s * u.z;
    entry[1][1] = t * u.y * u.y + c;
    entry[1][2] = t * u.y * u.z - s * u.x;
    entry[2][0] = t * u.x * u.z - s * u.y;
    entry[2][1] = t * u.y * u.z + s * u.x;
    entry[2][2] = t * u.z * u.z + c;
    // Keep center fixed: translation = center - R·center.
    const AcGeVector3d moved = AcGeVector3d(center.x, center.y, center.z).transformBy(*this);
    // Must follow the linear part, which moved was computed from. For a quarter turn about z with
    // center (1,0,0), moved is (0,1,0) and the translation (1,-1,0).
    entry[0][3] = center.x - moved.x;
    entry[1][3] = center.y - moved.y;
    entry[2][3] = center.z - moved.z;
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v)
{
    return AcGeMatrix3d().setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double factor, const AcGePoint3d& center)
{
    AcGeMatrix3d m;
    for (int i = 0; i < 3; ++i)
        m.entry[i][i] = factor;
    // Keeps center in place: with factor 2 and center.x 3 the translation is -3, and 3 maps to 6 -
    // 3 = 3.
    m.entry[0][3] = center.x * (1.0 - factor);
    m.entry[1][3] = center.y * (1.0 - factor);
    m.entry[2][3] = center.z * (1.0 - factor);
    return m;
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal)
{
    const AcGeVector3d n = normal.normal();
    const AcGeVector3d xAxis = n.perpVector();
    // n × x completes a right-handed system: z × x = y.
    const AcGeVector3d yAxis = n.crossProduct(xAxis).normal();
    return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, xAxis, yAxis, n);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal)
{
    // The transpose equals the inverse here because the axes are orthonormal and the origin is
    // zero.
    return planeToWorld(normal).transpose();
}

double AcGeMatrix3d::det() const
{
    const auto& e = entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    const double d = det();
    // Only an exact zero counts as singular. The return value does not show this case, so a caller
    // that needs to know tests det() first.
    if (d == 0.0)
        return *this;
    const auto& e = entry;
    AcGeMatrix3d inv;
    // Each entry is a cofactor of the transposed position divided by the determinant.
    inv.entry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
    inv.entry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
    inv.entry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
    inv.entry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
    inv.entry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
    inv.entry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
    inv.entry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
    inv.entry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
    inv.entry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
    // The inverse translation is -(inverse linear part · translation), so the linear part must be
    // complete first. Scale 2 with translation 6 gives 0.5 and -3: 1 maps to 8, and 8 back to 4 -
    // 3 = 1.
    for (int r = 0; r < 3; ++r)
        inv.entry[r][3] = -(inv.entry[r][0] * e[0][3] + inv.entry[r][1] * e[1][3] + inv.entry[r][2] * e[2][3]);
    return inv;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    // A translation would end up in the last row, so the result is again a map of this kind only
    // if the translation is zero.
    AcGeMatrix3d t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

double AcGeMatrix3d::scale() const
{
    // Measures the first column alone, which speaks for the whole matrix only when
    // isUniScaledOrtho holds.
    return AcGeVector3d(entry[0][0], entry[1][0], entry[2][0]).length();
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const
{
    const double s = scale();
    // Guards the division below against a first column that has collapsed to nothing.
    if (s <= tol.equalVector())
        return false;
    AcGeMatrix3d unit = *this;
    // Only the linear part is divided, leaving the last row as isOrthonormal expects it. A
    // diagonal of 2, 2, 3 becomes 1, 1, 1.5, and the third column's product 2.25 fails the test.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            unit.entry[r][c] /= s;
    return unit.isOrthonormal(tol);
}

bool AcGeMatrix3d::isOrthonormal(const AcGeTol& tol) const
{
    // Unit vectors are compared with a looser bound than equalVector: a product of a few rotations
    // carries rounding errors of some 1e-15 per entry.
    const double limit = std::max(tol.equalVector(), 1e-9);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double dot = 0.0;
            for (int r = 0; r < 3; ++r)
                dot += entry[r][a] * entry[r][b];
            // A column times itself must give 1 and two different columns 0. The sign of the
            // determinant is not looked at, so reflections pass.
            if (std::fabs(dot - (a == b ? 1.0 : 0.0)) > limit)
                return false;
        }
    // Compared exactly, which works because products of matrices with this last row reproduce it
    // without rounding.
    return entry[3][0] == 0.0 && entry[3][1] == 0.0 && entry[3][2] == 0.0 && entry[3][3] == 1.0;
}
