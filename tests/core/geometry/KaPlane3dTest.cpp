#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaPlane3d.h"

#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace plane_3d_test {
namespace {

using Hyperplane = Eigen::Hyperplane<double, 3>;
using Ray = Eigen::ParametrizedLine<double, 3>;

TEST(KaPlane3d, PlaneThroughAPointFacesTheOrigin)
{
    const KaPlane3d above(KaPoint3d(0, 0, 5), KaVector3d(0, 0, 1));
    EXPECT_EQ(ToEigen(above.GetNorm()), Eigen::Vector3d(0, 0, -1));
    EXPECT_EQ(above.GetDist(), 5.0);
    EXPECT_EQ(above.Dist(KaPoint3d(0, 0, 5)), 0.0);
    EXPECT_EQ(above.Dist(KaPoint3d::origin), 5.0);

    const KaPlane3d ground(KaPoint3d(1, 2, 0), KaVector3d(0, 0, 1));
    EXPECT_EQ(ground.GetDist(), 0.0);

    // Spanned by two vectors: normal v2 × v1, turned as above.
    const KaPlane3d spanned(KaPoint3d(3, 0, 0), KaVector3d(0, 1, 0), KaVector3d(0, 0, 2));
    EXPECT_EQ(ToEigen(spanned.GetNorm()), Eigen::Vector3d(-1, 0, 0));
    EXPECT_EQ(spanned.GetDist(), 3.0);

    const KaPlane3d given(KaVector3d(0, 3, 4), -10);
    EXPECT_LT(MaxDiff(ToEigen(given.GetNorm()), Eigen::Vector3d(0, 0.6, 0.8)), 1e-15);
    EXPECT_EQ(given.GetDist(), -10.0);
}

TEST(KaPlane3d, ThreePointsAgreeWithEigen)
{
    RandomGeometry random(4);
    for (int i = 0; i < 10; ++i) {
        const Eigen::Vector3d p1 = random.Vector(), p2 = random.Vector(), p3 = random.Vector();
        const Hyperplane expected = Hyperplane::Through(p1, p2, p3);
        const KaPlane3d plane(ToPoint(p1), ToPoint(p2), ToPoint(p3));
        // Same plane, whichever way the normal points.
        const double sign = ToEigen(plane.GetNorm()).dot(expected.normal()) < 0 ? -1 : 1;
        EXPECT_LT(MaxDiff(ToEigen(plane.GetNorm()), sign * expected.normal()), 1e-10);
        EXPECT_NEAR(plane.GetDist(), sign * expected.offset(), 1e-9);
    }
    const KaPlane3d collinear(KaPoint3d(0, 0, 0), KaPoint3d(1, 1, 1), KaPoint3d(3, 3, 3));
    EXPECT_EQ(collinear.GetNorm().Norm(), 0.0);
    EXPECT_EQ(collinear.GetDist(), 0.0);
    KaPoint3d untouched(1, 2, 3);
    EXPECT_EQ(collinear.Intersect(KaLine3d(KaPoint3d(0, 0, 0), KaVector3d(0, 0, 1)), untouched), 1);
}

TEST(KaPlane3d, RayIntersectionAndProjectionAgreeWithEigen)
{
    RandomGeometry random(9);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d n = random.UnitVector();
        const double d = random.Value(-10, 10);
        const Hyperplane oracle(n, d);
        const KaPlane3d plane(ToVector(n * 2), d);

        const Eigen::Vector3d start = random.Vector();
        const Eigen::Vector3d direction = random.UnitVector();
        if (std::fabs(direction.dot(n)) < 0.05)
            continue;
        KaPoint3d hit;
        ASSERT_EQ(plane.Intersect(KaLine3d(ToPoint(start), ToVector(direction)), hit), 0);
        EXPECT_LT(MaxDiff(ToEigen(hit), Ray(start, direction).intersectionPoint(oracle)), 1e-9);
        EXPECT_EQ(hit[3], 1.0);

        const Eigen::Vector3d p = random.Vector();
        EXPECT_NEAR(plane.Dist(ToPoint(p)), oracle.signedDistance(p), 1e-12);
        EXPECT_LT(MaxDiff(ToEigen(plane.Projection(ToPoint(p))), oracle.projection(p)), 1e-12);
    }
}

TEST(KaPlane3d, RaysParallelToThePlaneDoNotMeetIt)
{
    const KaPlane3d ground(KaVector3d(0, 0, 1), 0);
    KaPoint3d hit(7, 8, 9);
    EXPECT_EQ(ground.Intersect(KaLine3d(KaPoint3d(0, 0, 1), KaVector3d(1, 0, 0)), hit), 1);
    EXPECT_EQ(ground.Intersect(KaLine3d(KaPoint3d(0, 0, 1), KaVector3d(1, 0, 9e-7)), hit), 1);
    EXPECT_EQ(ToEigen(hit), Eigen::Vector3d(7, 8, 9));
    EXPECT_EQ(ground.Intersect(KaLine3d(KaPoint3d(0, 0, 1), KaVector3d(0, 0, -1)), hit), 0);
    EXPECT_EQ(ToEigen(hit), Eigen::Vector3d(0, 0, 0));
    // Behind the start: the infinite line counts.
    EXPECT_EQ(ground.Intersect(KaLine3d(KaPoint3d(0, 0, 1), KaVector3d(1, 0, 1)), hit), 0);
    EXPECT_LT(MaxDiff(ToEigen(hit), Eigen::Vector3d(-1, 0, 0)), 1e-15);
    // A ray built from two equal points has no direction and meets nothing.
    EXPECT_EQ(ground.Intersect(KaLine3d(KaPoint3d(1, 1, 1), KaPoint3d(1, 1, 1)), hit), 1);
}

// Checks that line lies in both planes.
void ExpectLineInPlanes(const KaLine3d& line, const Hyperplane& a, const Hyperplane& b)
{
    const Eigen::Vector3d start = ToEigen(line.getStart());
    const Eigen::Vector3d direction = ToEigen(line.getDirection());
    EXPECT_NEAR(direction.norm(), 1, 1e-12);
    for (const Hyperplane* plane : {&a, &b}) {
        EXPECT_NEAR(plane->signedDistance(start), 0, 1e-9);
        EXPECT_NEAR(plane->normal().dot(direction), 0, 1e-12);
    }
}

TEST(KaPlane3d, TwoPlanesMeetInALine)
{
    RandomGeometry random(13);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d na = random.UnitVector(), nb = random.UnitVector();
        const double da = random.Value(-5, 5), db = random.Value(-5, 5);
        KaLine3d line;
        ASSERT_EQ(KaPlane3d(ToVector(na), da).Intersect(KaPlane3d(ToVector(nb), db), line), 0);
        ExpectLineInPlanes(line, Hyperplane(na, da), Hyperplane(nb, db));
        EXPECT_EQ(line.getStart().z(), 0.0);
    }
}

TEST(KaPlane3d, LinesParallelToTheXyPlaneAreFoundToo)
{
    const struct {
        Eigen::Vector3d na;
        double da;
        Eigen::Vector3d nb;
        double db;
    } cases[] = {
        {{0, 0, 1}, 0, {1, 0, 0}, -2},                           // z = 0 and x = 2: along y
        {{0, 0, 1}, -3, {0, 1, 0}, 1},                           // z = 3 and y = -1: along x
        {Eigen::Vector3d(1, 1, 1).normalized(), -1, {0, 0, 1}, -4}, // z = 4 and a slanted plane
    };
    for (const auto& c : cases) {
        KaLine3d line;
        ASSERT_EQ(KaPlane3d(ToVector(c.na), c.da).Intersect(KaPlane3d(ToVector(c.nb), c.db), line), 0);
        ExpectLineInPlanes(line, Hyperplane(c.na, c.da), Hyperplane(c.nb, c.db));
    }
}

TEST(KaPlane3d, ParallelPlanesLeaveTheLineAlone)
{
    const KaLine3d before(KaPoint3d(1, 2, 3), KaPoint3d(4, 5, 6));
    for (const double sign : {1.0, -1.0}) {
        KaLine3d line = before;
        EXPECT_EQ(KaPlane3d(KaVector3d(1, 2, 3), 0).Intersect(KaPlane3d(KaVector3d(sign, sign * 2, sign * 3), 5), line),
                  -1);
        EXPECT_EQ(ToEigen(line.getStart()), ToEigen(before.getStart()));
        EXPECT_EQ(ToEigen(line.getDirection()), ToEigen(before.getDirection()));
    }
}

TEST(KaPlane3d, PlaneCoordinatesOfAnIntersection)
{
    // The main program's way: intersect the ray with the plane, then express the point in the plane's own
    // system by the inverse of its arbitrary-axis map.
    RandomGeometry random(29);
    for (int i = 0; i < 10; ++i) {
        const Eigen::Vector3d n = random.UnitVector();
        const double d = random.Value(-5, 5);
        const KaPlane3d plane(ToVector(n), d);
        KaPoint3d hit;
        ASSERT_EQ(plane.Intersect(KaLine3d(ToPoint(random.Vector()), ToVector(n + 0.3 * random.UnitVector())), hit),
                  0);
        KaAffinMap3d toPlane = MapEcsToWcs(plane.GetNorm());
        ASSERT_EQ(toPlane.Invert(), 0);
        const KaPoint3d local = toPlane * hit;
        // Every point of the plane has the same height -d in the plane system, and the system keeps lengths.
        EXPECT_NEAR(local.z(), -d, 1e-9);
        EXPECT_NEAR(ToEigen(local).norm(), ToEigen(hit).norm(), 1e-9);
        EXPECT_LT(MaxDiff(ToEigen(MapEcsToWcs(plane.GetNorm()) * local), ToEigen(hit)), 1e-9);
    }
}

} // namespace
} // namespace plane_3d_test
