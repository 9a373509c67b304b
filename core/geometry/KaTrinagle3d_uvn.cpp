#include "core/geometry/KaTrinagle3d_uvn.h"

#include "core/geometry/KaLine3d.h"

#include <cmath>

namespace {

// Normal components and ray slopes below this count as 0.
constexpr double kSmall = 1e-6;

} // namespace

KaTrinagle3d_uvn::KaTrinagle3d_uvn(const KaTrinagle3d& triangle)
    : m_p0(triangle.P(0)), m_p1(triangle.P(1)), m_p2(triangle.P(2)), m_u(m_p1 - m_p0), m_v(m_p2 - m_p0),
      m_n(m_u.cross(m_v))
{
}

bool KaTrinagle3d_uvn::IsDegenerate() const
{
    return std::fabs(m_n.x()) < kSmall && std::fabs(m_n.y()) < kSmall && std::fabs(m_n.z()) < kSmall;
}

int KaTrinagle3d_uvn::Intersect(const KaLine3d& line, KaPoint3d& point, double* t) const
{
    const KaVector3d& direction = line.getDirection();
    const KaVector3d w0 = line.getStart() - m_p0;
    const double a = -m_n.dot(w0);
    const double b = m_n.dot(direction);
    if (std::fabs(b) < kSmall)
        return a == 0 ? KaTrinagle3d::IntersectInPlane : KaTrinagle3d::IntersectNone;
    const double r = a / b;
    if (r < 0)
        return KaTrinagle3d::IntersectNone;
    point = line.getStart() + r * direction;

    // Barycentric coordinates of the point in the triangle's plane.
    const double uu = m_u.dot(m_u);
    const double uv = m_u.dot(m_v);
    const double vv = m_v.dot(m_v);
    const KaVector3d w = point - m_p0;
    const double wu = w.dot(m_u);
    const double wv = w.dot(m_v);
    const double d = uv * uv - uu * vv;
    const double s = (uv * wv - vv * wu) / d;
    if (s < 0 || s > 1)
        return KaTrinagle3d::IntersectNone;
    const double q = (uv * wu - uu * wv) / d;
    if (q < 0 || s + q > 1)
        return KaTrinagle3d::IntersectNone;
    if (t)
        *t = r;
    return KaTrinagle3d::IntersectPoint;
}
