/*
 * Lays a circle through the first three points of a list and checks centre, radius, normal, start
 * and end angle, and the lengths and areas that follow from them. Fixed cases pin the orientation
 * of the normal and angles that pass zero; short or degenerate lists must give a status and zero
 * measures. Random arcs are built from a known circle and recovered from three of its points. The
 * angles have a meaning only in the plane system belonging to the normal, so CirclePoint maps them
 * back into space before they are compared with input points.
 */
#include "core/geometry/KaCadArc.h"

#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaNormAngle.h"
#include "core/points/KaPointList.h"
#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace cad_arc_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

// The order is kept because it matters to the arc: the second point is the one it has to pass
// through, the first and third are its ends.
KaPointList Points(const std::vector<Eigen::Vector3d>& points)
{
    KaPointList list;
    unsigned int id = 1;
    for (const Eigen::Vector3d& p : points)
        list.Add(KaPoint(id++, p.x(), p.y(), p.z()));
    return list;
}

Eigen::Vector3d ToEigen(const KaPoint& p) { return {p.x, p.y, p.z}; }
// KaVector is indexed from 1 here, so x, y and z are taken from 1 to 3.
Eigen::Vector3d ToEigen(const KaVector& v) { return {v[1], v[2], v[3]}; }

// The point of the arc's circle at angle, through the plane system of its normal.
Eigen::Vector3d CirclePoint(const KaCadArc& arc, double angle)
{
    const KaVector& n = arc.GetNormal();
    const KaPoint& c = arc.GetCenterUCS();
    // The centre is already given in the plane system, so the angle moves x and y alone and c.z
    // stays as the height along the normal.
    const KaPoint3d inPlane(c.x + arc.GetRadius() * std::cos(angle), c.y + arc.GetRadius() * std::sin(angle), c.z);
    return ::ToEigen(MapEcsToWcs(KaVector3d(n[1], n[2], n[3])) * inPlane);
}

Eigen::Vector3d OnCircle(double degrees) { return {std::cos(degrees * kDegree), std::sin(degrees * kDegree), 0}; }

TEST(KaCadArc, ArcsThroughThreePoints)
{
    // With the normal (0, 0, −1) the plane's x axis points along −x. In "half circle" the third
    // point (−1, 0, 0) therefore has angle 0 and the first has 180°. The last case carries a
    // fourth point far off the circle, which must have no influence.
    const struct {
        const char* name;
        std::vector<Eigen::Vector3d> points;
        Eigen::Vector3d center;
        double radius;
        Eigen::Vector3d normal;
        double startDegrees, endDegrees;
    } cases[] = {
        // Runs from the third point to the first through the second.
        {"half circle", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {0, 0, 0}, 1, {0, 0, -1}, 0, 180},
        // Crosses the zero direction of the plane system: start 350°, end 10°.
        {"across zero", {OnCircle(170), OnCircle(185), OnCircle(190)}, {0, 0, 0}, 1, {0, 0, -1}, 350, 10},
        {"vertical plane", {{3, 5, 9}, {3, 7, 7}, {3, 5, 5}, {8, 8, 8}}, {3, 5, 7}, 2, {1, 0, 0}, 270, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KaPointList list = Points(c.points);
        const KaCadArc arc(&list);
        ASSERT_EQ(arc.IsOk(), 1);
        EXPECT_LT(MaxDiff(ToEigen(arc.GetCenterWCS()), c.center), 1e-12);
        EXPECT_NEAR(arc.GetRadius(), c.radius, 1e-12);
        EXPECT_LT(MaxDiff(ToEigen(arc.GetNormal()), c.normal), 1e-12);
        EXPECT_NEAR(arc.GetStartAngle(), c.startDegrees * kDegree, 1e-12);
        EXPECT_NEAR(arc.GetEndAngle(), c.endDegrees * kDegree, 1e-12);
        // The plain difference is negative when the arc passes zero: 10° − 350° = −340°, which is
        // brought to the real sweep of 20°.
        const double sweep = NormAngle((c.endDegrees - c.startDegrees) * kDegree);
        EXPECT_NEAR(arc.GetArcLength(), sweep * c.radius, 1e-12);
        // The area is that of the sector reaching to the centre, not of the segment cut off by the
        // chord.
        EXPECT_NEAR(arc.GetArcArea(), sweep * c.radius * c.radius / 2, 1e-12);
        EXPECT_NEAR(arc.GetCircleLength(), 2 * kPi * c.radius, 1e-12);
        EXPECT_NEAR(arc.GetCircleArea(), kPi * c.radius * c.radius, 1e-12);
    }
}

TEST(KaCadArc, PointsThatSpanNoPlaneGiveNoArc)
{
    // Multiples of (0.1, 0.2, 0.3) are collinear on paper, but their rounded binary values need
    // not give a cross product of exactly zero, so the plane check needs a tolerance. NoPlane
    // means that three points were there but unsuitable, NotComputed that there were too few.
    const struct {
        const char* name;
        std::vector<Eigen::Vector3d> points;
        KaCadArc::eStatus status;
    } cases[] = {
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, KaCadArc::NoPlane},
        {"collinear within rounding", {{0.1, 0.2, 0.3}, {0.3, 0.6, 0.9}, {0.7, 1.4, 2.1}}, KaCadArc::NoPlane},
        {"coinciding", {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}, KaCadArc::NoPlane},
        {"two points", {{1, 0, 0}, {0, 1, 0}}, KaCadArc::NotComputed},
        {"no points", {}, KaCadArc::NotComputed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KaPointList list = Points(c.points);
        const KaCadArc arc(&list);
        EXPECT_EQ(arc.GetStatus(), c.status);
        EXPECT_EQ(arc.IsOk(), 0);
        EXPECT_EQ(arc.GetRadius(), 0);
        EXPECT_EQ(arc.GetArcLength(), 0);
        EXPECT_EQ(arc.GetArcArea(), 0);
        EXPECT_EQ(arc.GetCircleLength(), 0);
        EXPECT_EQ(arc.GetCircleArea(), 0);
    }
    const KaCadArc none(nullptr);
    EXPECT_EQ(none.GetStatus(), KaCadArc::NotComputed);

    // Too few points leave a computed arc as it was.
    const KaPointList three = Points({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    KaCadArc arc(&three);
    const KaPointList two = Points({{5, 0, 0}, {0, 5, 0}});
    // The return value speaks of this call, IsOk of the arc still held. After a call with too few
    // points the two differ, so a caller has to look at the return value.
    EXPECT_EQ(arc.CalcArc(&two), 0);
    EXPECT_EQ(arc.IsOk(), 1);
    EXPECT_EQ(arc.GetRadius(), 1);
}

TEST(KaCadArc, RandomArcsRunThroughTheirMiddlePoint)
{
    RandomGeometry random(2114);
    for (int i = 0; i < 200; ++i) {
        const Eigen::Vector3d center = random.Vector(100);
        const double radius = random.Value(0.1, 50);
        const Eigen::Vector3d axis = random.UnitVector();
        const Eigen::Vector3d u = axis.unitOrthogonal();
        // u, v and axis form a right-handed system, so the angles below run counter-clockwise
        // about axis.
        const Eigen::Vector3d v = axis.cross(u);
        double angles[3];
        for (double& a : angles)
            a = random.Value(0, 2 * kPi);
        // Nearly equal angles give nearly coinciding points, which fix the circle too poorly for
        // the tolerances below.
        if (std::fabs(angles[0] - angles[1]) < 0.01 || std::fabs(angles[1] - angles[2]) < 0.01
            || std::fabs(angles[0] - angles[2]) < 0.01)
            continue;
        std::vector<Eigen::Vector3d> points;
        for (double a : angles)
            points.push_back(center + radius * (std::cos(a) * u + std::sin(a) * v));
        const KaPointList list = Points(points);
        const KaCadArc arc(&list);
        ASSERT_EQ(arc.IsOk(), 1);

        const double tol = 1e-9 * (1 + radius);
        EXPECT_LT(MaxDiff(ToEigen(arc.GetCenterWCS()), center), 1e-8 * (1 + radius));
        EXPECT_NEAR(arc.GetRadius(), radius, tol);
        const Eigen::Vector3d normal = ToEigen(arc.GetNormal());
        EXPECT_NEAR(normal.norm(), 1, 1e-12);
        // The sign is left open because the order of the random points decides which way the
        // normal faces.
        EXPECT_NEAR(std::fabs(normal.dot(axis)), 1, 1e-9);

        // The arc runs counter-clockwise about the normal from one outer point to the other, and the
        // middle point lies on it.
        const Eigen::Vector3d start = CirclePoint(arc, arc.GetStartAngle());
        const Eigen::Vector3d end = CirclePoint(arc, arc.GetEndAngle());
        // The arc may start at the first or at the third point; the two checks that follow then
        // demand the matching pair of ends.
        const bool forward = MaxDiff(start, points[0]) < 1e-7 * (1 + radius);
        EXPECT_LT(MaxDiff(start, points[forward ? 0 : 2]), 1e-7 * (1 + radius));
        EXPECT_LT(MaxDiff(end, points[forward ? 2 : 0]), 1e-7 * (1 + radius));
        // The angle from the start to p about the normal, taken from its sine and cosine parts and
        // normalised to a full turn. Without the normalising, points more than 180° along the arc
        // would get negative angles and the comparison with the sweep would fail.
        const auto turn = [&](const Eigen::Vector3d& p) {
            const Eigen::Vector3d a = start - center, b = p - center;
            return NormAngle(std::atan2(normal.dot(a.cross(b)), a.dot(b)));
        };
        const double sweep = turn(end);
        EXPECT_LT(turn(points[1]), sweep);
        EXPECT_NEAR(arc.GetArcLength(), sweep * radius, 1e-7 * (1 + radius));
    }
}

} // namespace
} // namespace cad_arc_test
