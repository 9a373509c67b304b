// The smaller construction helpers: circle intersection, axis-parallel line, rectangle, best-fit line.

#include "core/geometry/KaCadBalancedLine.h"
#include "core/geometry/KaCadBogenschlag.h"
#include "core/geometry/KaCadOrthoLine.h"
#include "core/geometry/KaCadRectangle.h"
#include "core/geometry/KaLinearRegression.h"
#include "core/points/KaPointList.h"
#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace cad_construction_test {
namespace {

constexpr double kPiC = std::numbers::pi;

// The points get the numbers 1, 2, 3 and so on, which is why the rectangle test can expect its
// computed corner to carry number 4.
KaPointList Points(const std::vector<KaPoint3d>& points)
{
    KaPointList list;
    unsigned int id = 1;
    for (const KaPoint3d& p : points)
        list.Add(KaPoint(id++, p.x(), p.y(), p.z()));
    return list;
}

KaPoint3d AsPoint(const KaPoint& p) { return {p.x, p.y, p.z}; }

// The comparison includes equality, so a tolerance of 0 asks for exactly the same coordinates.
// With a strict comparison such calls could not succeed.
void ExpectPoint(const KaPoint3d& actual, const KaPoint3d& expected, double tol, const char* name)
{
    EXPECT_LE(MaxDiff(ToEigen(actual), ToEigen(expected)), tol)
        << name << " " << actual.AsString() << " expected " << expected.AsString();
}

TEST(KaCadBogenschlag, IntersectionsOfTwoCircles)
{
    // A cut that is not valid must give default points. Their fourth component is checked as well,
    // so it has to be 1 even then.
    const KaPoint3d none;
    // In "crossing" the centres are 6 apart with radii 5, so the base lies (25 − 25 + 36) / 12 = 3
    // along the way and the half chord is √(25 − 9) = 4. Touching from outside is valid with two
    // equal points, touching from inside is not. Concentric means the same centre and the same
    // radius; one centre with two radii does not count.
    const struct {
        const char* name;
        KaPoint3d c1;
        double r1;
        KaPoint3d c2;
        double r2;
        bool valid, concentric;
        KaPoint3d base, p1, p2;
    } cases[] = {
        {"crossing", {0, 0, 0}, 5, {6, 0, 0}, 5, true, false, {3, 0, 0}, {3, -4, 0}, {3, 4, 0}},
        {"crossing at a height", {1, 1, 2}, 5, {1, 7, 2}, 5, true, false, {1, 4, 2}, {5, 4, 2}, {-3, 4, 2}},
        {"unequal radii", {0, 0, 0}, 5, {0, -5, 0}, std::sqrt(50.0), true, false, {0, 0, 0}, {-5, 0, 0}, {5, 0, 0}},
        {"touching outside", {0, 0, 0}, 2, {5, 0, 0}, 3, true, false, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}},
        {"coinciding", {1, 1, 0}, 3, {1, 1, 0}, 3, false, true, none, none, none},
        {"apart", {0, 0, 0}, 3, {10, 0, 0}, 4, false, false, none, none, none},
        {"touching inside", {0, 0, 0}, 5, {1, 0, 0}, 4, false, false, none, none, none},
        {"one inside the other", {0, 0, 0}, 5, {1, 0, 0}, 2, false, false, none, none, none},
        {"one centre, two radii", {0, 0, 0}, 5, {0, 0, 0}, 3, false, false, none, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KaCadBogenschlag cut(c.c1, c.r1, c.c2, c.r2, 1e-8);
        EXPECT_EQ(cut.IsValid(), c.valid);
        EXPECT_EQ(cut.IsConcentric(), c.concentric);
        ExpectPoint(cut.Base(), c.base, 1e-12, "base");
        ExpectPoint(cut.P1(), c.p1, 1e-12, "P1");
        ExpectPoint(cut.P2(), c.p2, 1e-12, "P2");
        EXPECT_EQ(cut.P1()[3], 1.0);
    }

    const KaCadBogenschlag cut({0, 0, 0}, 5, {6, 0, 0}, 5, 1e-8);
    // The height of 7 adds the same amount to both distances and so does not change the choice. On
    // a tie, two lines below, P1 wins.
    ExpectPoint(cut.GetNearestPoint({3, -3, 7}), cut.P1(), 0, "nearest");
    ExpectPoint(cut.GetNearestPoint({3, 3, 0}), cut.P2(), 0, "nearest");
    ExpectPoint(cut.GetNearestPoint({0, 0, 0}), cut.P1(), 0, "nearest on a tie");
    // The angle is counted from the x axis on the first circle: centre (0, 0), radius 5 gives (0,
    // 5). The second circle would give (6, 5).
    ExpectPoint(cut.GetConcentricPx(kPiC / 2), {0, 5, 0}, 1e-12, "concentric point");
    ExpectPoint(cut.GetConcentricPx(-kPiC / 4), {5 / std::sqrt(2.0), -5 / std::sqrt(2.0), 0}, 1e-12, "concentric");
}

TEST(KaCadBogenschlag, IntersectionPointsLieOnBothCircles)
{
    RandomGeometry random(8);
    for (int i = 0; i < 200; ++i) {
        // Both centres share one height, so the two circles lie in one horizontal plane.
        const double z = random.Value(-5, 5);
        const KaPoint3d c1(random.Value(-50, 50), random.Value(-50, 50), z);
        const KaPoint3d c2(random.Value(-50, 50), random.Value(-50, 50), z);
        const double d = c1.Distance(c2);
        const double r1 = random.Value(0.6, 1.4) * d;
        // Two circles cross when r2 lies between |d − r1| and d + r1. The margin of 0.01·d keeps
        // clear of touching, where the half chord is the root of a value near zero and loses its
        // accuracy. For d = 10 and r1 = 8, r2 is drawn from 2.1 to 17.9.
        const double r2 = random.Value(std::fabs(d - r1) + 0.01 * d, d + r1 - 0.01 * d);
        const KaCadBogenschlag cut(c1, r1, c2, r2, 1e-8);
        ASSERT_TRUE(cut.IsValid());
        for (const KaPoint3d& p : {cut.P1(), cut.P2()}) {
            EXPECT_NEAR(p.Distance(c1), r1, 1e-9 * r1);
            EXPECT_NEAR(p.Distance(c2), r2, 1e-9 * r2);
        }
        // P1 lies to the right of the way from c1 to c2.
        const KaVector3d way = c2 - c1;
        // A negative z of the cross product means a turn to the right, so callers can rely on
        // which of the two points comes first.
        EXPECT_LT(way.cross(cut.P1() - c1).z(), 0);
    }
}

TEST(KaCadOrthoLine, KeepsTheCoordinateOfTheLargestDifference)
{
    const KaPoint3d a(10, 20, 30);
    // The sizes of the differences are compared, but the sign is kept: −3 in x leads from 10 to 7.
    // The other two coordinates stay those of the first point. On a tie the earlier axis wins, so
    // (1, 1, 1) moves x and (1, 2, 2) moves y.
    const struct {
        KaVector3d difference;
        KaPoint3d result;
    } cases[] = {
        {{1, 5, 2}, {10, 25, 30}},   {{1, 2, 3}, {10, 20, 33}},  {{-3, 1, 2}, {7, 20, 30}},
        {{3, 1, -5}, {10, 20, 25}},  {{1, 1, 1}, {11, 20, 30}},  {{2, 2, 1}, {12, 20, 30}},
        {{1, 2, 2}, {10, 22, 30}},   {{2, 1, 2}, {12, 20, 30}},  {{1, 2, 1}, {10, 22, 30}},
        // Equal x and y differences below the z difference.
        {{0, 0, -4}, {10, 20, 26}},  {{1, 1, 3}, {10, 20, 33}},  {{-1, 1, 3}, {10, 20, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difference.AsString());
        const KaCadOrthoLine line(a, a + c.difference);
        EXPECT_TRUE(line.IsValid());
        ExpectPoint(line.result, c.result, 1e-12, "result");
    }
    const KaCadOrthoLine part({0, 0, 0}, {1, 5, 2});
    ExpectPoint(part.result, {0, 5, 0}, 0, "result");

    // Without any difference there is no direction to keep, yet the result is still the given
    // point and not the origin.
    const KaCadOrthoLine same(a, a);
    EXPECT_FALSE(same.IsValid());
    ExpectPoint(same.result, a, 0, "result");
}

TEST(KaCadRectangle, FourthCornerFromThree)
{
    // The middle point of the three is the corner where the sides meet: side a leads from it to
    // the first point, side b to the third. The 0.001 puts b slightly off the right angle, well
    // within the tolerance of 0.01.
    const KaPointList corners = Points({{0, 2, 0}, {0, 0, 0}, {3, 0.001, 0}});
    const KaCadRectangle rectangle(&corners, 0.01);
    ASSERT_EQ(rectangle.IsOk(), 1);
    // b is turned perpendicular to a, keeping its length.
    const double b = std::hypot(3.0, 0.001);
    ExpectPoint(AsPoint(rectangle.GetResult()), {b, 2, 0}, 1e-12, "fourth corner");
    EXPECT_EQ(rectangle.GetResult().GetId(), 4u);
    EXPECT_DOUBLE_EQ(rectangle.GetSideALength(), 2);
    EXPECT_DOUBLE_EQ(rectangle.GetSideBLength(), b);
    EXPECT_DOUBLE_EQ(rectangle.GetArea(), 2 * b);
    // The segment length of a rectangle is its whole outline.
    EXPECT_DOUBLE_EQ(rectangle.GetSegmentLength(), 2 * (2 + b));
    // The angle is the one found between the given sides, before b is turned: cos = 2 · 0.001 / (2
    // · b). It therefore shows how far the input was from 90°.
    EXPECT_NEAR(rectangle.GetAngle(), std::acos(0.001 / b), 1e-15);
    ASSERT_EQ(rectangle.GetPoints().Count(), 4);
    // The computed corner is appended to the three given points and is the last of them.
    EXPECT_EQ(rectangle.GetPoints().Last()->GetId(), 4u);

    // The angle is reported even where no rectangle results, so that the cause can be seen. In "on
    // one line" the points are 1, 3 and 7 times one vector; from the middle one the sides run in
    // opposite directions, which gives 180°. A side without length gives 0.
    const struct {
        const char* name;
        std::vector<KaPoint3d> points;
        double tol;
        KaCadRectangle::eStatus status;
        double angle;
    } failures[] = {
        {"not rectangular within tol", {{0, 2, 0}, {0, 0, 0}, {3, 0.001, 0}}, 1e-6, KaCadRectangle::NotComputed,
         std::acos(0.001 / b)},
        {"side without length", {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, 0.01, KaCadRectangle::NotComputed, 0},
        {"on one line", {{0.1, 0.2, 0.3}, {0.3, 0.6, 0.9}, {0.7, 1.4, 2.1}}, 0.01, KaCadRectangle::NotComputed, kPiC},
        {"two points", {{0, 2, 0}, {0, 0, 0}}, 0.01, KaCadRectangle::TooFewPoints, 0},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        const KaPointList list = Points(c.points);
        const KaCadRectangle failed(&list, c.tol);
        EXPECT_EQ(failed.IsOk(), 0);
        EXPECT_EQ(failed.GetStatus(), c.status);
        // Near 180° the arc cosine turns a rounding error of 1e-16 into about 1e-8, hence the
        // wider tolerance.
        EXPECT_NEAR(failed.GetAngle(), c.angle, 1e-7);
        EXPECT_EQ(AsPoint(failed.GetResult()).AsVector().Norm(), 0);
        EXPECT_EQ(failed.GetArea(), 0);
    }
    // A null list is treated like a list that is too short, not as an error of its own.
    const KaCadRectangle none(nullptr, 0.01);
    EXPECT_EQ(none.GetStatus(), KaCadRectangle::TooFewPoints);
}

TEST(KaCadRectangle, RectanglesAnywhereInSpace)
{
    RandomGeometry random(41);
    for (int i = 0; i < 50; ++i) {
        const Eigen::Vector3d corner = random.Vector(100);
        const Eigen::Vector3d u = random.UnitVector();
        // A perpendicular made from u itself, so the input is rectangular to rounding and the
        // small tolerance of 1e-6 must be enough.
        const Eigen::Vector3d v = u.unitOrthogonal();
        const Eigen::Vector3d a = random.Value(0.1, 20) * u, b = random.Value(0.1, 20) * v;
        // The shared corner has to stand in the middle; in another order the sides would be taken
        // from the wrong point.
        const KaPointList list = Points({ToPoint(corner + a), ToPoint(corner), ToPoint(corner + b)});
        const KaCadRectangle rectangle(&list, 1e-6);
        ASSERT_EQ(rectangle.IsOk(), 1);
        EXPECT_LT(MaxDiff(ToEigen(AsPoint(rectangle.GetResult())), corner + a + b), 1e-9);
        EXPECT_NEAR(rectangle.GetAngle(), kPiC / 2, 1e-9);
    }
}

TEST(KaCadBalancedLine, BestFitLines)
{
    // In "zigzag" the sums about the mean (1.5, 0.5) are 5 for xx, 1 for yy and 1 for xy, so the
    // slope is (−4 + √20) / 2 = √5 − 2. The ends are the feet of the outermost points on the line,
    // which is why the start has a slightly negative x. "On one line" has its farthest point third
    // in the list, so the ends go by position along the line and not by order. Points that all
    // coincide still count as valid, with no length.
    const struct {
        const char* name;
        std::vector<KaPoint3d> points;
        KaPoint3d start, end;
        double maxDistance, meanDistance;
    } cases[] = {
        // The line of least distances, slope √5 − 2 (numpy's SVD of the centred points).
        {"zigzag", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {-0.032623792124926, 0.138196601125011, 0},
         {3.032623792124926, 0.861803398874989, 0}, 0.601500955007546, 0.371748034460184},
        {"two points", {{1, 2, 3}, {4, 5, 6}}, {1, 2, 3}, {4, 5, 6}, 0, 0},
        {"on one line", {{0, 0, 0}, {1, 1, 1}, {5, 5, 5}, {2, 2, 2}}, {0, 0, 0}, {5, 5, 5}, 0, 0},
        {"all in one point", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 2, 3}, {1, 2, 3}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KaPointList list = Points(c.points);
        const KaCadBalancedLine line(&list);
        ASSERT_TRUE(line.IsValid());
        ExpectPoint(AsPoint(line.start), c.start, 1e-12, "start");
        ExpectPoint(AsPoint(line.end), c.end, 1e-12, "end");
        EXPECT_NEAR(line.maxDistance, c.maxDistance, 1e-12);
        EXPECT_NEAR(line.meanDistance, c.meanDistance, 1e-12);
    }

    // Neither an empty list nor a single point makes a line.
    for (const std::vector<KaPoint3d>& few : {std::vector<KaPoint3d>{}, std::vector<KaPoint3d>{{1, 2, 3}}}) {
        const KaPointList list = Points(few);
        EXPECT_FALSE(KaCadBalancedLine(&list).IsValid());
    }
    EXPECT_FALSE(KaCadBalancedLine(nullptr).IsValid());
}

TEST(KaCadBalancedLine, GrowsPointByPointAndCopiesOwnTheirPoints)
{
    KaCadBalancedLine line;
    EXPECT_FALSE(line.IsValid());
    // The first point is taken in although the call returns false: the result tells whether there
    // is a line now, not whether the point was accepted.
    EXPECT_FALSE(line.AddPoint(0, 0, 0));
    EXPECT_TRUE(line.AddPoint(KaPoint(7, 1, 1, 0)));
    ExpectPoint(AsPoint(line.end), {1, 1, 0}, 0, "end");
    // With two points the end is the given point itself, its number included.
    EXPECT_EQ(line.end.GetId(), 7u);

    KaCadBalancedLine copy(line);
    // The copy starts with the two points added so far; these two complete the zigzag, whose known
    // ends show that both points came along with the copy.
    EXPECT_TRUE(copy.AddPoint(2, 0, 0));
    EXPECT_TRUE(copy.AddPoint(3, 1, 0));
    ExpectPoint(AsPoint(copy.start), {-0.032623792124926, 0.138196601125011, 0}, 1e-12, "start");
    ExpectPoint(AsPoint(copy.end), {3.032623792124926, 0.861803398874989, 0}, 1e-12, "end");

    // The original still has its two points only.
    EXPECT_TRUE(line.AddPoint(1, 0, 0));
    EXPECT_GT(line.maxDistance, 0);
    line = copy;
    // After the assignment the two lines hold the same points. Adding one to this line must leave
    // the end of the other where it was, which would fail if they shared their storage.
    EXPECT_TRUE(line.AddPoint(4, 0.5, 0));
    ExpectPoint(AsPoint(copy.end), {3.032623792124926, 0.861803398874989, 0}, 1e-12, "end of the copy");
}

TEST(KaLinearRegression, LeastDistancesAlongXElseAlongY)
{
    KaLinearRegression slanted;
    // The heights 7, 0, 0 and 9 differ on purpose: the fit works in plan, so the slope must be
    // that of the flat zigzag.
    for (const KaPoint3d& p : std::vector<KaPoint3d>{{0, 0, 7}, {1, 1, 0}, {2, 0, 0}, {3, 1, 9}})
        slanted.AddPoint(p.x(), p.y(), p.z());
    ASSERT_TRUE(slanted.Calc());
    EXPECT_NEAR(slanted.Slope(), std::sqrt(5.0) - 2, 1e-15);
    // The fitted line passes through the mean point (1.5, 0.5), which gives the intercept 0.5 −
    // 1.5 · slope, about 0.146.
    EXPECT_NEAR(slanted.Intercept(), 0.5 - 1.5 * (std::sqrt(5.0) - 2), 1e-15);
    // z stays that of the extreme points.
    ExpectPoint(slanted.P1(), {-0.032623792124926, 0.138196601125011, 7}, 1e-14, "p1");
    ExpectPoint(slanted.P2(), {3.032623792124926, 0.861803398874989, 9}, 1e-14, "p2");

    // With a single x value a slope of y over x does not exist. The line is then described as x
    // over y, so slope 0 and intercept 1 stand for x = 1, and the ends are ordered by y.
    KaLinearRegression upright;
    for (double y : {2.0, 0.0, 3.0})
        upright.AddPoint(1, y, 0);
    ASSERT_TRUE(upright.Calc());
    ExpectPoint(upright.P1(), {1, 0, 0}, 0, "p1");
    ExpectPoint(upright.P2(), {1, 3, 0}, 0, "p2");
    EXPECT_EQ(upright.Slope(), 0.0); // x over y
    EXPECT_EQ(upright.Intercept(), 1.0);

    KaLinearRegression one;
    one.AddPoint(1, 2, 3);
    EXPECT_FALSE(one.Calc());
    one.AddPoint(1, 2, 3);
    // Coinciding points fail here, whereas KaCadBalancedLine accepts them as a line without
    // length.
    EXPECT_FALSE(one.Calc());
}

// Points along a known line (a wall's foot in plan, or an edge in space), near the origin or at grid
// coordinates, exact or with noise across the line, in shuffled orders: both line fits must find the line.
TEST(KaLinearRegression, WallLinesAtAnyBearingSiteAndOrder)
{
    // At grid coordinates the squares reach about 2.8e13, where neighbouring doubles are some
    // 0.004 apart. A fit that summed squares of raw coordinates would lose the direction, so these
    // sites need sums taken about a nearby point.
    const struct {
        const char* what;
        double bearingDeg;
        double slopeDeg; // of the edge in space; the plan fit sees its plan
        Eigen::Vector3d site;
        double noise;
    } cases[] = {
        {"0°", 0, 0, {2, 3, 0}, 0},
        {"30°", 30, 0, {2, 3, 0}, 0},
        {"45°", 45, 0, {2, 3, 0}, 0},
        {"90° (along y)", 90, 0, {2, 3, 0}, 0},
        {"135°", 135, 0, {2, 3, 0}, 0},
        {"UTM 30°", 30, 0, {5e5, 5.3e6, 120}, 0},
        {"grid 90°", 90, 0, {3.5e6 + 0.3, 5.3e6 + 0.7, 310}, 0},
        {"grid 135°, rising 20°", 135, 20, {3.5e6, 5.3e6, 310}, 0},
        {"noisy 0°", 0, 0, {2, 3, 0}, 0.002},
        {"noisy 90° (along y)", 90, 0, {2, 3, 0}, 0.002},
        {"noisy grid 90°", 90, 0, {3.5e6, 5.3e6, 310}, 0.002},
        {"noisy UTM 45°, rising 10°", 45, 10, {5e5, 5.3e6, 120}, 0.002},
    };
    // One engine with a fixed seed serves the noise and the shuffling of every case, so the runs
    // repeat. Inserting or moving a case changes the random values of those after it.
    std::mt19937 engine(66);
    const double degree = kPiC / 180;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double b = c.bearingDeg * degree, s = c.slopeDeg * degree;
        // A unit vector: the bearing counts counter-clockwise from the x axis and the slope
        // shortens the part in plan by its cosine.
        const Eigen::Vector3d direction(std::cos(b) * std::cos(s), std::sin(b) * std::cos(s), std::sin(s));
        const Eigen::Vector2d plan = direction.head<2>().normalized();
        // The unit normal of the direction in plan, and one across it in space.
        const Eigen::Vector2d across(-plan.y(), plan.x());
        // Perpendicular to both the direction and the normal in plan. Noise along these two moves
        // points across the line and not along it, so the length of 4 m is hardly disturbed.
        const Eigen::Vector3d up = direction.cross(Eigen::Vector3d(across.x(), across.y(), 0)).normalized();
        std::normal_distribution<double> noise(0, c.noise);
        std::vector<Eigen::Vector3d> points;
        for (int i = 0; i < 9; ++i) {
            const double n = i % 2 ? 1 : -1; // the noise on both sides in turn, so that its mean is small
            points.push_back(c.site + (0.5 * i) * direction
                             + n * std::fabs(noise(engine)) * Eigen::Vector3d(across.x(), across.y(), 0)
                             + noise(engine) * up);
        }
        Eigen::Vector3d firstStart, firstEnd;
        for (int order = 0; order < 8; ++order) {
            // The first pass keeps the points in their order along the line and supplies the ends
            // with which the shuffled passes are compared.
            if (order > 0)
                std::shuffle(points.begin(), points.end(), engine);
            KaLinearRegression regression;
            KaPointList list;
            for (const Eigen::Vector3d& p : points) {
                regression.AddPoint(p.x(), p.y(), p.z());
                list.Add(KaPoint(0, p.x(), p.y(), p.z()));
            }
            ASSERT_TRUE(regression.Calc());
            const Eigen::Vector2d p1(regression.P1().x(), regression.P1().y());
            const Eigen::Vector2d p2(regression.P2().x(), regression.P2().y());
            const Eigen::Vector2d run = (p2 - p1).normalized();
            // The direction in plan: exact within rounding, with noise within the few milliradians that
            // 2 mm on 4 m allow.
            const double planError = std::asin(std::min(1.0, std::fabs(run.x() * plan.y() - run.y() * plan.x())));
            EXPECT_LT(planError, c.noise == 0 ? 1e-9 : 2e-3) << "order " << order;
            // The line passes the site within the noise, and runs towards rising x (or y along y).
            const Eigen::Vector2d offset = c.site.head<2>() - p1;
            // The distance of the site from the infinite line, as the cross product with the unit
            // vector along it.
            EXPECT_LT(std::fabs(offset.x() * run.y() - offset.y() * run.x()), c.noise == 0 ? 1e-8 : 5e-3);
            // Towards rising x, or rising y when it runs more (or as much) along y.
            EXPECT_GT(std::fabs(run.y()) > std::fabs(run.x()) - 1e-9 ? run.y() : run.x(), 0);
            // The plan shows the edge foreshortened: 4 m rising at 20° are about 3.759 m long
            // there.
            EXPECT_NEAR((p2 - p1).norm(), 4 * std::cos(s), c.noise == 0 ? 1e-8 : 0.01);

            const KaCadBalancedLine line(&list);
            ASSERT_TRUE(line.IsValid());
            const Eigen::Vector3d start(line.start.x, line.start.y, line.start.z);
            const Eigen::Vector3d end(line.end.x, line.end.y, line.end.z);
            const Eigen::Vector3d along = (end - start).normalized();
            // The length of the cross product is the sine of the angle in space, whichever way the
            // line runs.
            EXPECT_LT(along.cross(direction).norm(), c.noise == 0 ? 1e-9 : 2e-3) << "order " << order;
            EXPECT_LT((c.site - start).cross(along).norm(), c.noise == 0 ? 1e-8 : 5e-3);
            EXPECT_NEAR((end - start).norm(), 4, c.noise == 0 ? 1e-8 : 0.01);
            // 0.02 is ten times the noise of 0.002, so that a single outlying point does not fail
            // the test.
            EXPECT_LT(line.maxDistance, c.noise == 0 ? 1e-8 : 0.02);
            if (order == 0) {
                firstStart = start;
                firstEnd = end;
            }
            // The same ends in every order.
            EXPECT_LT(MaxDiff(start, firstStart), 1e-8) << "order " << order;
            EXPECT_LT(MaxDiff(end, firstEnd), 1e-8) << "order " << order;
        }
    }
}

} // namespace
} // namespace cad_construction_test
