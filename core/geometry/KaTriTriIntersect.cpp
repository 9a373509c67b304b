#include "core/geometry/KaTriTriIntersect.h"

#include "core/geometry/KaVector3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace ka_tri_tri_intersect {
namespace {

// Plane distances below this count as 0.
constexpr double kOnPlane = 1e-6;

using Triangle = std::array<KaVector3d, 3>;

// Signed distances (metres) of the corners of t from the plane through anchor of the unit normal; 0 near
// the plane.
std::array<double, 3> Distances(const Triangle& t, const KaVector3d& normal, const KaVector3d& anchor)
{
    std::array<double, 3> d{};
    for (int i = 0; i < 3; ++i) {
        d[i] = normal.dot(t[i] - anchor);
        if (std::fabs(d[i]) < kOnPlane)
            d[i] = 0;
    }
    return d;
}

bool AllOnOneSide(const std::array<double, 3>& d) { return d[0] * d[1] > 0 && d[0] * d[2] > 0; }

// The interval in which the triangle meets the other plane, along the line both planes share, as
// projections p of its corners and their distances d from the other plane. False when the triangle lies in
// that plane.
bool Interval(const std::array<double, 3>& p, const std::array<double, 3>& d, double& a, double& b)
{
    // The corner alone on its side of the plane.
    int k;
    if (d[0] * d[1] > 0)
        k = 2;
    else if (d[0] * d[2] > 0)
        k = 1;
    else if (d[1] * d[2] > 0 || d[0] != 0)
        k = 0;
    else if (d[1] != 0)
        k = 1;
    else if (d[2] != 0)
        k = 2;
    else
        return false;
    const int i = (k + 1) % 3;
    const int j = (k + 2) % 3;
    a = p[k] + (p[i] - p[k]) * d[k] / (d[k] - d[i]);
    b = p[k] + (p[j] - p[k]) * d[k] / (d[k] - d[j]);
    if (a > b)
        std::swap(a, b);
    return true;
}

struct Point2 {
    double x;
    double y;
};

// Twice the signed area of a, b, c.
double Orientation(const Point2& a, const Point2& b, const Point2& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool OnSegment(const Point2& a, const Point2& b, const Point2& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
           && p.y <= std::max(a.y, b.y);
}

// The closed segments ab and cd meet.
bool SegmentsMeet(const Point2& a, const Point2& b, const Point2& c, const Point2& d)
{
    const double o1 = Orientation(a, b, c);
    const double o2 = Orientation(a, b, d);
    const double o3 = Orientation(c, d, a);
    const double o4 = Orientation(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a))
           || (o4 == 0 && OnSegment(c, d, b));
}

// p lies in the closed triangle t.
bool Inside(const std::array<Point2, 3>& t, const Point2& p)
{
    const double a = Orientation(t[0], t[1], p);
    const double b = Orientation(t[1], t[2], p);
    const double c = Orientation(t[2], t[0], p);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// Triangles in one plane of that normal, compared in the coordinate plane the normal is nearest to.
bool CoplanarMeet(const Triangle& v, const Triangle& u, const KaVector3d& normal)
{
    const double n[3] = {std::fabs(normal.x()), std::fabs(normal.y()), std::fabs(normal.z())};
    // The two axes other than the normal's largest.
    int i0 = 1, i1 = 2;
    if (n[1] >= n[0] && n[1] >= n[2])
        i0 = 0;
    else if (n[2] >= n[0] && n[2] >= n[1])
        i0 = 0, i1 = 1;
    std::array<Point2, 3> a{}, b{};
    for (int k = 0; k < 3; ++k) {
        a[k] = {v[k][i0], v[k][i1]};
        b[k] = {u[k][i0], u[k][i1]};
    }
    for (int e = 0; e < 3; ++e) {
        for (int f = 0; f < 3; ++f) {
            if (SegmentsMeet(a[e], a[(e + 1) % 3], b[f], b[(f + 1) % 3]))
                return true;
        }
    }
    return Inside(b, a[0]) || Inside(a, b[0]);
}

} // namespace
} // namespace ka_tri_tri_intersect

int tri_tri_intersect(const double v0[3], const double v1[3], const double v2[3], const double u0[3],
                      const double u1[3], const double u2[3])
{
    const ka_tri_tri_intersect::Triangle v = {KaVector3d(v0), KaVector3d(v1), KaVector3d(v2)};
    const ka_tri_tri_intersect::Triangle u = {KaVector3d(u0), KaVector3d(u1), KaVector3d(u2)};

    // Unit normals, so that the distances are metres whatever the triangles' size; a degenerate triangle
    // keeps its null normal.
    const auto unit = [](const KaVector3d& n) { return n.Norm() > 0 ? n / n.Norm() : n; };
    const KaVector3d n1 = unit((v[1] - v[0]).cross(v[2] - v[0]));
    const std::array<double, 3> du = ka_tri_tri_intersect::Distances(u, n1, v[0]);
    if (ka_tri_tri_intersect::AllOnOneSide(du))
        return 0;
    const KaVector3d n2 = unit((u[1] - u[0]).cross(u[2] - u[0]));
    const std::array<double, 3> dv = ka_tri_tri_intersect::Distances(v, n2, u[0]);
    if (ka_tri_tri_intersect::AllOnOneSide(dv))
        return 0;

    // Both triangles meet the line the two planes share: compare their intervals on it, projected onto the
    // axis of the line's largest direction component.
    const KaVector3d line = n1.cross(n2);
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::fabs(line[k]) > std::fabs(line[axis]))
            axis = k;
    }
    const std::array<double, 3> pv = {v[0][axis], v[1][axis], v[2][axis]};
    const std::array<double, 3> pu = {u[0][axis], u[1][axis], u[2][axis]};
    double a1, b1, a2, b2;
    if (!ka_tri_tri_intersect::Interval(pv, dv, a1, b1) || !ka_tri_tri_intersect::Interval(pu, du, a2, b2))
        return ka_tri_tri_intersect::CoplanarMeet(v, u, n1) ? 1 : 0;
    return b1 < a2 || b2 < a1 ? 0 : 1;
}
