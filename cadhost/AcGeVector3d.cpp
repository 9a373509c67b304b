/*
 * Carries out the vector operations that need more than one line: products, tolerance comparisons,
 * angles and rotations. The comparisons measure a length against equalVector, by default that of
 * the shared AcGeContext::gTol defined here. rotateTo combines normal, angleTo and perpVector into
 * a matrix, while rotateBy builds one and applies it through transformBy, which changes the vector
 * in place.
 */
#include "cadhost/AcGeVector3d.h"

#include "cadhost/AcGeMatrix3d.h"
#include "core/geometry/KaArbAxis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

AcGeTol AcGeContext::gTol;

const AcGeVector3d AcGeVector3d::kIdentity(0, 0, 0);
const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const
{
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::length() const
{
    return std::sqrt(lengthSqrd());
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    const double len = length();
    // A near-zero vector is returned undivided, so the result is not of unit length in that case.
    return len <= tol.equalVector() ? *this : *this / len;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    const AcGeVector3d a = normal(tol);
    const AcGeVector3d b = v.normal(tol);
    // For unit vectors the length of the cross product is the sine of the angle, so opposite
    // directions count as parallel too, and so does a zero vector with any other.
    return a.crossProduct(b).length() <= tol.equalVector();
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    KaVector3d xAxis;
    KaVector3d yAxis;
    ArbAxisAlg(KaVector3d(x, y, z), xAxis, yAxis);
    return {xAxis.x(), xAxis.y(), xAxis.z()};
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    const double len = length() * v.length();
    if (len == 0.0)
        return 0.0;
    // atan2 of sine and cosine stays accurate near 0 and π.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const
{
    double angle = angleTo(v);
    // angleTo(v) gives at most π; a negative triple product means the short way round is clockwise
    // about reference. From x to -y about z the cross product is (0, 0, -1), so π/2 becomes 3π/2.
    if (crossProduct(v).dotProduct(reference) < 0.0)
        angle = 2.0 * std::numbers::pi - angle;
    // Subtracting a tiny angle can round to 2π itself, which is folded to 0 to keep the range
    // half-open.
    return angle >= 2.0 * std::numbers::pi ? 0.0 : angle;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeMatrix3d AcGeVector3d::rotateTo(const AcGeVector3d& v, const AcGeVector3d& axis) const
{
    const AcGeVector3d from = normal();
    const AcGeVector3d to = v.normal();
    const AcGeVector3d cross = from.crossProduct(to);
    // Only vectors that are not parallel give a cross product long enough to serve as the axis.
    if (cross.length() > AcGeContext::gTol.equalVector())
        return AcGeMatrix3d::rotation(from.angleTo(to), cross);
    if (from.dotProduct(to) > 0.0)
        return AcGeMatrix3d::kIdentity;
    AcGeVector3d turn = axis;
    if (turn.isZeroLength())
        turn = std::fabs(from.z) <= AcGeContext::gTol.equalVector() ? kZAxis : from.perpVector();
    return AcGeMatrix3d::rotation(std::numbers::pi, turn);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    // The three results are computed before any is stored, because each needs the old x, y and z.
    // Column 3 is left out, so a translation has no effect on a vector.
    const double vx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z;
    const double vy = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z;
    const double vz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z;
    x = vx;
    y = vy;
    z = vz;
    return *this;
}
