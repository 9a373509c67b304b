#include "core/geometry/KaVector3d.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaFrame3d.h"

#include <algorithm>
#include <cmath>

const KaVector3d KaVector3d::Null(0, 0, 0);
const KaVector3d KaVector3d::XAxis(1, 0, 0);
const KaVector3d KaVector3d::YAxis(0, 1, 0);
const KaVector3d KaVector3d::ZAxis(0, 0, 1);

KaVector3d::KaVector3d(const KaFrame3d& frame, double a, double b, double c)
    : KaVector3d(a * frame.v1() + b * frame.v2() + c * frame.v3())
{
}

KaVector3d KaVector3d::operator+(const KaVector3d& v) const { return {x() + v.x(), y() + v.y(), z() + v.z()}; }

KaVector3d KaVector3d::operator-(const KaVector3d& v) const { return {x() - v.x(), y() - v.y(), z() - v.z()}; }

KaVector3d KaVector3d::operator-() const { return {-x(), -y(), -z()}; }

KaVector3d KaVector3d::operator/(double divisor) const { return {x() / divisor, y() / divisor, z() / divisor}; }

KaPoint3d KaVector3d::operator+(const KaPoint3d& p) const { return p + *this; }

KaVector3d& KaVector3d::operator+=(const KaVector3d& v)
{
    AddScaled(v, 1);
    return *this;
}

KaVector3d& KaVector3d::operator-=(const KaVector3d& v)
{
    AddScaled(v, -1);
    return *this;
}

KaVector3d& KaVector3d::operator*=(double factor)
{
    x() *= factor;
    y() *= factor;
    z() *= factor;
    return *this;
}

KaVector3d& KaVector3d::operator/=(double divisor)
{
    x() /= divisor;
    y() /= divisor;
    z() /= divisor;
    return *this;
}

KaVector3d KaVector3d::cross(const KaVector3d& v) const
{
    return {y() * v.z() - z() * v.y(), z() * v.x() - x() * v.z(), x() * v.y() - y() * v.x()};
}

KaVector3d& KaVector3d::operator%=(const KaVector3d& v)
{
    const KaVector3d product = cross(v);
    x() = product.x();
    y() = product.y();
    z() = product.z();
    return *this;
}

double KaVector3d::dot(const KaVector3d& v) const { return x() * v.x() + y() * v.y() + z() * v.z(); }

KaVector3d& KaVector3d::Normalize()
{
    const double length = Norm();
    if (length != 0)
        *this /= length;
    return *this;
}

double KaVector3d::Angle(const KaVector3d& v) const
{
    // Rounding can put the cosine of (anti)parallel vectors just beyond ±1.
    const double cosine = dot(v) / (Norm() * v.Norm());
    return std::isnan(cosine) ? cosine : std::acos(std::clamp(cosine, -1.0, 1.0));
}

bool KaVector3d::IsNull(double tol) const { return Norm() <= tol; }

bool KaVector3d::IsNormalized(double tol) const
{
    const double length = Norm();
    return 1 - tol <= length && length <= 1 + tol;
}

bool KaVector3d::IsDegenerate(double tol) const
{
    return std::fabs(x()) < tol && std::fabs(y()) < tol && std::fabs(z()) < tol;
}

bool KaVector3d::IsPerpendicular(const KaVector3d& v, double tol) const { return std::fabs(dot(v)) < tol; }

bool KaVector3d::IsLinearIndependent(const KaVector3d& v, double tol) const
{
    return v.Norm() >= tol && Norm() >= tol && Angle(v) >= tol;
}

KaPoint3d KaVector3d::AsPoint() const { return {x(), y(), z()}; }

KaVector3d& KaVector3d::Transform(const KaAffinMap3d& map)
{
    *this = map * *this;
    return *this;
}

KaVector3d operator*(const KaVector3d& v, double factor) { return {v.x() * factor, v.y() * factor, v.z() * factor}; }

KaVector3d operator*(double factor, const KaVector3d& v) { return v * factor; }

double operator*(const KaVector3d& a, const KaVector3d& b) { return a.dot(b); }

double Angle(const KaVector3d& a, const KaVector3d& b) { return a.Angle(b); }

double Norm(const KaVector3d& v) { return v.Norm(); }

KaVector3d Normalized(const KaVector3d& v)
{
    KaVector3d copy(v.x(), v.y(), v.z());
    return copy.Normalize();
}
