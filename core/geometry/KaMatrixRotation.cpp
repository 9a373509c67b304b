#include "core/geometry/KaMatrix.h"

#include "core/geometry/KaVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace matrix_rotation {
namespace {

constexpr double kTiny = 1e-10;

// Columns of the top-left 3 x 3 block.
void SetColumns(KaMatrix& m, const KaVector& x, const KaVector& y, const KaVector& z)
{
    for (std::int32_t r = 1; r <= 3; ++r) {
        m.SetElem(r, 1, x[r]);
        m.SetElem(r, 2, y[r]);
        m.SetElem(r, 3, z[r]);
    }
}

} // namespace
} // namespace matrix_rotation

KaMatrix& KaMatrix::MakeRotMatrix(double a1, double a2, double a3)
{
    const double s1 = std::sin(a1), c1 = std::cos(a1);
    const double s2 = std::sin(a2), c2 = std::cos(a2);
    const double s3 = std::sin(a3), c3 = std::cos(a3);
    SetElem(1, 1, s2 * s1 * s3 + c3 * c1);
    SetElem(1, 2, s2 * s1 * c3 - s3 * c1);
    SetElem(1, 3, c2 * s1);
    SetElem(2, 1, c2 * s3);
    SetElem(2, 2, c2 * c3);
    SetElem(2, 3, -s2);
    SetElem(3, 1, s2 * c1 * s3 - c3 * s1);
    SetElem(3, 2, s2 * c1 * c3 + s3 * s1);
    SetElem(3, 3, c2 * c1);
    return *this;
}

KaMatrix& KaMatrix::MakeRotMatrix(const KaVector& p0, const KaVector& p1, const KaVector& p2, bool* ok)
{
    if (ok)
        *ok = false;
    KaVector x = p1 - p0;
    KaVector w = p2 - p0;
    if (x.Abs() == 0.0 || w.Abs() == 0.0)
        return *this;
    x.Normalize();
    w.Normalize();
    KaVector y = w - x * (x * w);
    if (y.Abs() == 0.0)
        return *this;
    y.Normalize();
    const KaVector z = x % y;
    if (z.Abs() == 0.0)
        return *this;
    matrix_rotation::SetColumns(*this, x, y, z);
    if (ok)
        *ok = true;
    return *this;
}

KaMatrix& KaMatrix::RotXAxis(double angle)
{
    SetIdent();
    SetElem(2, 2, std::cos(angle));
    SetElem(2, 3, -std::sin(angle));
    SetElem(3, 2, std::sin(angle));
    SetElem(3, 3, std::cos(angle));
    return *this;
}

KaMatrix& KaMatrix::RotYAxis(double angle)
{
    SetIdent();
    SetElem(1, 1, std::cos(angle));
    SetElem(1, 3, std::sin(angle));
    SetElem(3, 1, -std::sin(angle));
    SetElem(3, 3, std::cos(angle));
    return *this;
}

KaMatrix& KaMatrix::RotZAxis(double angle)
{
    SetIdent();
    SetElem(1, 1, std::cos(angle));
    SetElem(1, 2, -std::sin(angle));
    SetElem(2, 1, std::sin(angle));
    SetElem(2, 2, std::cos(angle));
    return *this;
}

void KaMatrix::GetRotAngles(double* xAngle, double* yAngle, double* zAngle) const
{
    const double sine = std::clamp(-GetElem(2, 3), -1.0, 1.0);
    const double x = std::asin(sine);
    double y = 0.0;
    double z = 0.0;
    if (std::hypot(GetElem(1, 3), GetElem(3, 3)) < 1e-12) {
        // x = ±90°: only y ∓ z is defined; z is taken as 0.
        y = std::atan2(sine * GetElem(1, 2), GetElem(1, 1));
    } else {
        // cos x > 0 here, so it divides out of both quotients.
        y = std::atan2(GetElem(1, 3), GetElem(3, 3));
        z = std::atan2(GetElem(2, 1), GetElem(2, 2));
    }
    if (xAngle)
        *xAngle = x;
    if (yAngle)
        *yAngle = y;
    if (zAngle)
        *zAngle = z;
}

bool KaMatrix::CalcRotMatAlignVector(const KaVector& a, const KaVector& b)
{
    const KaVector v = a % b;
    const double e = a * b;
    if (std::fabs(e - 1.0) <= matrix_rotation::kTiny) {
        SetIdent();
        return true;
    }
    Resize(3, 3);
    if (std::fabs(e + 1.0) <= matrix_rotation::kTiny) {
        // Opposite vectors: a half turn about an axis perpendicular to a.
        const KaVector u3(a[1], a[2], a[3]);
        const double ax = std::fabs(u3[1]), ay = std::fabs(u3[2]), az = std::fabs(u3[3]);
        const KaVector& other = ax <= ay && ax <= az ? KaVector::kXaxis3D
                                : ay <= az           ? KaVector::kYaxis3D
                                                     : KaVector::kZaxis3D;
        KaVector u = u3 % other;
        u.Normalize();
        for (std::int32_t r = 1; r <= 3; ++r) {
            for (std::int32_t c = 1; c <= 3; ++c)
                SetElem(r, c, 2.0 * u[r] * u[c] - (r == c ? 1.0 : 0.0));
        }
        return true;
    }
    const double h = (1.0 - e) / (1.0 - e * e);
    const double vx = v[1], vy = v[2], vz = v[3];
    const double rotation[9] = {e + h * vx * vx,      h * vx * vy - vz,     h * vx * vz + vy,
                                h * vx * vy + vz,     e + h * vy * vy,      h * vy * vz - vx,
                                h * vx * vz - vy,     h * vy * vz + vx,     e + h * vz * vz};
    std::copy_n(rotation, 9, m_elements);
    return true;
}

KaVector KaMatrix::ViewAxis() const
{
    return *this * KaVector(0.0, 0.0, 1.0);
}

double KaMatrix::CalcAngle(const KaMatrix& other) const
{
    KaVector u = ViewAxis();
    KaVector w = other.ViewAxis();
    const double d = u.Normalize() * w.Normalize();
    if (d >= 1.0)
        return 0.0;
    return d <= -1.0 ? std::numbers::pi : std::acos(d);
}

bool KaMatrix::IsLookingInSameDirection(const KaMatrix& other) const
{
    return (ViewAxis() + other.ViewAxis()).Abs() > 1.42;
}
