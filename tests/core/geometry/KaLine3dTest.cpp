/*
 * Checks a 3D line made of a start, an end and a direction: how the setters keep these in step,
 * and the distances, foot points and intersections computed from them. Simple cases have results
 * that can be worked out by hand, and skew lines are compared with a least-squares solution from
 * Eigen. A line is treated as infinite for distances and intersections; its end matters for the
 * length and for telling whether a foot point lies inside.
 */
#include "core/geometry/KaLine3d.h"

#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180;

TEST(KaLine3d, ConstructorsAndSettersKeepAUnitDirection)
{
    // The difference (3, 4, 0) has length 5, which gives the direction (0.6, 0.8, 0).
    const KaLine3d through(KaPoint3d(1, 1, 1), KaPoint3d(4, 5, 1));
    EXPECT_LT(MaxDiff(ToEigen(through.getDirection()), Eigen::Vector3d(0.6, 0.8, 0)), 1e-15);
    EXPECT_DOUBLE_EQ(through.getLength(), 5);

    const KaLine3d ray(KaPoint3d(1, 2, 3), KaVector3d(0, 0, -10));
    // The length 10 of the vector is dropped: the end lies one unit from the start, and Evaluate
    // counts in units of length, so -2 leads to z = 3 + 2.
    EXPECT_TRUE(ray.getEnd().IsSame(KaPoint3d(1, 2, 2), 1e-15));
    EXPECT_EQ(ray.getEnd()[3], 1.0);
    EXPECT_TRUE(ray.Evaluate(-2).IsSame(KaPoint3d(1, 2, 5), 1e-15));

    KaLine3d line = through;
    line.setEnd(KaPoint3d(1, 1, 3));
    EXPECT_NEAR(line.getDirection().x(), 0.6, 1e-15); // unchanged without recalc
    line.setEnd(KaPoint3d(1, 1, 3), true);
    EXPECT_NEAR(line.getDirection().z(), 1, 1e-15);
    // The new direction is scaled to length 1, but the end stays where it was and need not lie
    // along it.
    line.setDirection(KaVector3d(0, -3, 0));
    EXPECT_NEAR(line.getDirection().y(), -1, 1e-15);
    EXPECT_TRUE(line.getEnd().IsSame(KaPoint3d(1, 1, 3), 1e-15));
    line.setStart(KaPoint3d(9, 9, 9));
    EXPECT_NEAR(line.getDirection().y(), -1, 1e-15);

    const KaLine3d standard;
    // The default line is the exception to the unit direction: its direction is zero.
    EXPECT_EQ(standard.getStart()[3], 1.0);
    EXPECT_EQ(standard.getDirection().Norm(), 0.0);
}

TEST(KaLine3d, ClosestPointsAndDistances)
{
    const KaLine3d line(KaPoint3d(0, 0, 0), KaPoint3d(10, 0, 0));
    KaPoint3d foot;
    // The foot is computed in either case. The flag decides whether a foot outside the segment
    // counts as a success; the end point itself counts as inside.
    EXPECT_FALSE(line.getClosestPointTo(KaPoint3d(-2, 3, 0), foot, false));
    EXPECT_TRUE(foot.IsSame(KaPoint3d(-2, 0, 0), 1e-15));
    foot = KaPoint3d();
    EXPECT_TRUE(line.getClosestPointTo(KaPoint3d(-2, 3, 0), foot, true));
    EXPECT_TRUE(foot.IsSame(KaPoint3d(-2, 0, 0), 1e-15));
    EXPECT_FALSE(line.getClosestPointTo(KaPoint3d(11, 3, 0), foot, false));
    EXPECT_TRUE(line.getClosestPointTo(KaPoint3d(10, 3, 0), foot, false));

    const struct {
        KaPoint3d p;
        double distance;
        bool inside;
    } cases[] = {
        {KaPoint3d(5, 3, 4), 5, true},
        {KaPoint3d(10, 0, -2), 2, true},
        {KaPoint3d(-0.5, 0, 1), 1, false},
    };
    for (const auto& c : cases) {
        // Preset to the wrong answer, so that the call has to set it. The last case measures 1 to
        // the infinite line, not the 1.118 to its start.
        bool inside = !c.inside;
        EXPECT_DOUBLE_EQ(line.getNormDistance(c.p, inside), c.distance);
        EXPECT_EQ(inside, c.inside);
        EXPECT_DOUBLE_EQ(line.getNormDistance(c.p, foot), c.distance);
        EXPECT_EQ(foot[3], 1.0);
    }
    double dist = 0;
    // The distance from the start has no sign, and a point off the line by 1e-9 is refused.
    EXPECT_TRUE(line.getDistAtPoint(KaPoint3d(-3, 0, 0), dist));
    EXPECT_EQ(dist, 3.0);
    EXPECT_FALSE(line.getDistAtPoint(KaPoint3d(3, 0, 1e-9), dist));
}

TEST(KaLine3d, IntersectionIsTheMiddleOfTheClosestApproach)
{
    const KaLine3d x(KaPoint3d(0, 0, 0), KaVector3d(1, 0, 0));
    const KaLine3d y(KaPoint3d(5, 0, 1), KaVector3d(0, 1, 0));
    KaPoint3d point;
    // The closest points are (5, 0, 0) and (5, 0, 1): the result is their distance and the point
    // is halfway between.
    EXPECT_DOUBLE_EQ(x.Intersect(y, point), 1);
    EXPECT_TRUE(point.IsSame(KaPoint3d(5, 0, 0.5), 1e-15));

    // Skew lines: the closest points from a least-squares solution.
    RandomGeometry random(17);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d s1 = random.Vector(), s2 = random.Vector();
        const Eigen::Vector3d d1 = random.UnitVector(), d2 = random.UnitVector();
        // Below a sine of 0.1, about 5.7 degrees, the closest points react too strongly to
        // rounding for the tolerance of 1e-10.
        if (d1.cross(d2).norm() < 0.1)
            continue;
        Eigen::Matrix<double, 3, 2> a;
        // The unknowns t solve s1 + t0 * d1 = s2 + t1 * d2 as nearly as possible, which is the
        // closest approach.
        a << d1, -d2;
        const Eigen::Vector2d t = a.colPivHouseholderQr().solve(s2 - s1);
        const Eigen::Vector3d q1 = s1 + t(0) * d1, q2 = s2 + t(1) * d2;
        const KaLine3d l1(ToPoint(s1), ToVector(d1 * 3));
        const KaLine3d l2(ToPoint(s2), ToVector(d2));
        EXPECT_NEAR(l1.Intersect(l2, point), (q1 - q2).norm(), 1e-10);
        EXPECT_LT(MaxDiff(ToEigen(point), (q1 + q2) / 2), 1e-10);
    }
}

TEST(KaLine3d, NearlyParallelLinesDoNotIntersect)
{
    const KaLine3d base(KaPoint3d(0, 0, 0), KaVector3d(1, 0, 0));
    // A marker that a refused intersection must leave untouched. The result -1 cannot be mistaken
    // for a distance.
    KaPoint3d point(7, 7, 7);
    for (double degrees : {0.0, 0.5, 0.99, 180.0, 179.5}) {
        const KaLine3d other(KaPoint3d(0, 1, 0), KaVector3d(std::cos(degrees * kDeg), std::sin(degrees * kDeg), 0));
        EXPECT_EQ(base.Intersect(other, point), -1) << degrees;
        EXPECT_EQ(ToEigen(point), Eigen::Vector3d(7, 7, 7));
    }
    const KaLine3d twoDegrees(KaPoint3d(0, 1, 0), KaVector3d(std::cos(2 * kDeg), std::sin(2 * kDeg), 0));
    EXPECT_NEAR(base.Intersect(twoDegrees, point), 0, 1e-12);
    // The second line meets y = 0 at t = -1 / sin(2 degrees), so x is about -28.6.
    EXPECT_NEAR(point.x(), -1 / std::tan(2 * kDeg), 1e-9);
}

} // namespace
