#include "core/geometry/KaAffinMap3d.h"

#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaNormAngle.h"

#include <cmath>

namespace {

// Degenerate case of the rotation angles: the y rotation is about ±90°.
constexpr double kGimbalCosine = 1e-6;

double Det3(const KaAffinMap3d& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

KaAffinMap3d Linear(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                    double m22)
{
    KaAffinMap3d map;
    const double values[3][3] = {{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            map[r][c] = values[r][c];
    }
    return map;
}

} // namespace

KaAffinMap3d::KaAffinMap3d(const KaFrame3d& frame)
{
    const KaPoint3d origin = frame.Origin();
    for (int r = 0; r < 3; ++r) {
        m_a[4 * r + 0] = frame.v1()[r];
        m_a[4 * r + 1] = frame.v2()[r];
        m_a[4 * r + 2] = frame.v3()[r];
        m_a[4 * r + 3] = origin[r];
    }
    for (int c = 0; c < 3; ++c)
        m_a[12 + c] = 0;
    m_a[15] = 1;
}

KaAffinMap3d::KaAffinMap3d(const KaFrame3d& from, const KaFrame3d& to)
    : KaAffinMap3d(KaAffinMap3d(to) * Inv(KaAffinMap3d(from)))
{
}

KaAffinMap3d KaAffinMap3d::operator*(const KaAffinMap3d& other) const
{
    KaAffinMap3d product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)[r][k] * other[k][c];
            product[r][c] = sum;
        }
    }
    return product;
}

KaPoint3d KaAffinMap3d::operator*(const KaPoint3d& p) const
{
    KaPoint3d result;
    Transformer(p, result);
    result[3] = 1;
    return result;
}

KaVector3d KaAffinMap3d::operator*(const KaVector3d& v) const
{
    KaVector3d result;
    Transformer(v, result);
    result[3] = 0;
    return result;
}

KaVector3d KaAffinMap3d::Transform(double x, double y, double z) const
{
    const KaAffinMap3d& m = *this;
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
            m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

KaVector3d KaAffinMap3d::Transform(float x, float y, float z) const
{
    return Transform(double{x}, double{y}, double{z});
}

KaVector3d KaAffinMap3d::Transform(const double* xyz) const { return Transform(xyz[0], xyz[1], xyz[2]); }

KaVector3d KaAffinMap3d::Transform(const float* xyz) const { return Transform(xyz[0], xyz[1], xyz[2]); }

void KaAffinMap3d::InplaceTransform(double& x, double& y, double& z) const
{
    const KaVector3d v = Transform(x, y, z);
    x = v.x();
    y = v.y();
    z = v.z();
}

void KaAffinMap3d::InplaceTransform(float& x, float& y, float& z) const
{
    const KaVector3d v = Transform(x, y, z);
    x = static_cast<float>(v.x());
    y = static_cast<float>(v.y());
    z = static_cast<float>(v.z());
}

void KaAffinMap3d::InplaceTransform(double* xyz) const { InplaceTransform(xyz[0], xyz[1], xyz[2]); }

void KaAffinMap3d::InplaceTransform(float* xyz) const { InplaceTransform(xyz[0], xyz[1], xyz[2]); }

KaFrame3d KaAffinMap3d::Transform(const KaFrame3d& frame) const
{
    return KaFrame3d(*this * frame.Origin(), *this * frame.v1(), *this * frame.v2(), *this * frame.v3());
}

KaLine3d KaAffinMap3d::Transform(const KaLine3d& line) const
{
    return KaLine3d(*this * line.getStart(), *this * line.getEnd());
}

double KaAffinMap3d::Det() const { return Det3(*this); }

int KaAffinMap3d::Invert()
{
    const double det = Det();
    if (det == 0)
        return 1;
    const KaAffinMap3d m = *this;
    // The adjugate of the linear part divided by the determinant.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3;
            const int c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            (*this)[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    }
    for (int r = 0; r < 3; ++r) {
        double sum = 0;
        for (int k = 0; k < 3; ++k)
            sum += (*this)[r][k] * m[k][3];
        (*this)[r][3] = -sum;
    }
    for (int c = 0; c < 3; ++c)
        (*this)[3][c] = 0;
    (*this)[3][3] = 1;
    return 0;
}

KaAffinMap3d KaAffinMap3d::Inv(const KaAffinMap3d& map)
{
    KaAffinMap3d copy = map;
    copy.Invert();
    return copy;
}

KaAffinMap3d KaAffinMap3d::Translate(double dx, double dy, double dz)
{
    KaAffinMap3d map;
    map[0][3] = dx;
    map[1][3] = dy;
    map[2][3] = dz;
    return map;
}

KaAffinMap3d KaAffinMap3d::Translate(const KaVector3d& v) { return Translate(v.x(), v.y(), v.z()); }

KaAffinMap3d KaAffinMap3d::Scale(double sx, double sy, double sz) { return Linear(sx, 0, 0, 0, sy, 0, 0, 0, sz); }

KaAffinMap3d KaAffinMap3d::RotX(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return Linear(1, 0, 0, 0, c, -s, 0, s, c);
}

KaAffinMap3d KaAffinMap3d::RotY(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return Linear(c, 0, s, 0, 1, 0, -s, 0, c);
}

KaAffinMap3d KaAffinMap3d::RotZ(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return Linear(c, -s, 0, s, c, 0, 0, 0, 1);
}

KaAffinMap3d KaAffinMap3d::RotXYZ(double a, double b, double c) { return RotZ(c) * RotY(b) * RotX(a); }

KaAffinMap3d KaAffinMap3d::GetScaleMap(const KaAffinMap3d& map)
{
    double length[3];
    for (int c = 0; c < 3; ++c)
        length[c] = std::sqrt(map[0][c] * map[0][c] + map[1][c] * map[1][c] + map[2][c] * map[2][c]);
    return Scale(length[0], length[1], length[2]);
}

KaAffinMap3d KaAffinMap3d::NormalTransformMap(const KaAffinMap3d& map)
{
    KaAffinMap3d normal = map;
    for (int r = 0; r < 3; ++r)
        normal[r][3] = 0;
    normal.Invert();
    for (int r = 0; r < 3; ++r) {
        for (int c = r + 1; c < 3; ++c) {
            const double upper = normal[r][c];
            normal[r][c] = normal[c][r];
            normal[c][r] = upper;
        }
    }
    return normal;
}

void KaAffinMap3d::GetRotAngles(const KaAffinMap3d& map, double& ax, double& ay, double& az)
{
    const double sign = map.Det() < 0 ? -1.0 : 1.0;
    double row[3][3];
    for (int r = 0; r < 3; ++r) {
        const double length = std::sqrt(map[r][0] * map[r][0] + map[r][1] * map[r][1] + map[r][2] * map[r][2]);
        for (int c = 0; c < 3; ++c)
            row[r][c] = sign * map[r][c] / length;
    }
    const double y = -std::asin(std::fmax(-1.0, std::fmin(1.0, row[0][2])));
    double x;
    double z;
    if (std::fabs(std::cos(y)) < kGimbalCosine) {
        x = std::atan2(-row[2][1], row[1][1]);
        z = 0;
    } else {
        x = std::atan2(row[1][2], row[2][2]);
        z = std::atan2(row[0][1], row[0][0]);
    }
    ax = NormAngle(x);
    ay = NormAngle(y);
    az = NormAngle(z);
}

void KaAffinMap3d::GetCoordSystem(KaPoint3d& origin, KaVector3d& v1, KaVector3d& v2, KaVector3d& v3) const
{
    const KaAffinMap3d& m = *this;
    for (int r = 0; r < 3; ++r) {
        origin[r] = m[r][3];
        v1[r] = m[r][0];
        v2[r] = m[r][1];
        v3[r] = m[r][2];
    }
}

void KaAffinMap3d::Transformer(const _MVector& in, _MVector& out) const
{
    const KaAffinMap3d& m = *this;
    const double x = in[0], y = in[1], z = in[2], w = in[3];
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3] * w;
    out[3] = w;
}

double Det(const KaAffinMap3d& map) { return map.Det(); }
