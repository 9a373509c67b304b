/*
 * Checks how two lines, given by two points each, are brought to a common corner: for either line
 * the result holds its far end and its corner, plus a distance and a middle point between the two
 * corners. One table pins the construction modes, extensions and failures with exact coordinates,
 * and a second pins the angle at which lines count as parallel. Two seeded random tests then
 * compare the corners with a least-squares solution and with a known meeting point. A new match
 * object is built for every case, so nothing carries over between them. Comparisons use the
 * largest coordinate difference of Eigen vectors.
 */
#include "core/geometry/KaCad2LinesMatch.h"

#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Match = KaCad2LinesMatch;

constexpr double kDegree = std::numbers::pi / 180;

// The coordinates may be off by rounding, but the fourth component must be exactly 1. A point left
// unnormalised after homogeneous arithmetic therefore fails here even when its coordinates look
// right.
void ExpectMatchPoint(const KaPoint3d& actual, const KaPoint3d& expected, const char* name)
{
    EXPECT_LT(MaxDiff(ToEigen(actual), ToEigen(expected)), 1e-12)
        << name << " " << actual.AsString() << " expected " << expected.AsString();
    EXPECT_EQ(actual[3], 1.0) << name;
}

// One row of the table. p1 and p2 span line A, p3 and p4 line B. valueDistance is compared for
// valid rows alone, so in the other rows it is a filler.
struct MatchCase {
    const char* name;
    KaPoint3d p1, p2, p3, p4;
    double extA, extB;
    Match::eMatchMode mode;
    bool valid, parallel;
    KaPoint3d r1, r2, r3, r4;
    Match::eValueDistance valueDistance;
};

TEST(KaCad2LinesMatch, CornersOfTheConstructionCases)
{
    // In most rows line A runs from x = 0 to x = 1 and the corner lies at x = 5, beyond a2, which
    // makes a1 the far end.
    const KaPoint3d a1(0, 0, 0), a2(1, 0, 0);
    // The held coordinate is the mean taken from the two ends nearer the corner, not from the
    // points where the lines pass it. In "hold y" line A has y = 0 and the nearer end of line B
    // has y = 7, giving 3.5, although line B has y = 7.5 at z = 0. In "parallel" the nearest ends
    // are at x = 1 and x = 3, so both feet are at x = 2.
    const MatchCase cases[] = {
        {"skew lines", a1, a2, {5, -1, 1}, {5, 1, 1}, 0, 0, Match::MatchNone, true, false,
         {0, 0, 0}, {5, 0, 0}, {5, -1, 1}, {5, 0, 1}, Match::DistanceLarge},
        {"hold z", a1, a2, {5, -1, 1}, {5, 1, 1}, 0, 0, Match::MatchHoldZ, true, false,
         {0, 0, 0}, {5, 0, 0.5}, {5, -1, 1}, {5, 0, 0.5}, Match::DistanceNone},
        {"extension of line A", a1, a2, {5, -1, 1}, {5, 1, 1}, 0.2, 0, Match::MatchNone, true, false,
         {0, 0, 0}, {5.2, 0, 0}, {5, -1, 1}, {5, 0, 1}, Match::DistanceLarge},
        // The corner lies beyond p4, so p3 is the far end and the corner moves on away from it.
        {"extension of line B", a1, a2, {5, 3, 1}, {5, 1, 1}, 0, 0.5, Match::MatchNone, true, false,
         {0, 0, 0}, {5, 0, 0}, {5, 3, 1}, {5, -0.5, 1}, Match::DistanceLarge},
        {"hold y", a1, a2, {5, 7, -1}, {5, 9, 3}, 0, 0, Match::MatchHoldY, true, false,
         {0, 0, 0}, {5, 3.5, 0}, {5, 9, 3}, {5, 3.5, 0}, Match::DistanceNone},
        {"hold x", {2, 0, 0}, {4, 1, 0}, {6, 5, -1}, {8, 5, 2}, 0, 0, Match::MatchHoldX, true, false,
         {2, 0, 0}, {5, 5, 0}, {8, 5, 2}, {5, 5, 0}, Match::DistanceNone},
        {"small gap", a1, a2, {5, -1, 0.049}, {5, 1, 0.049}, 0, 0, Match::MatchNone, true, false,
         {0, 0, 0}, {5, 0, 0}, {5, -1, 0.049}, {5, 0, 0.049}, Match::DistanceSmall},
        {"gap just too large", a1, a2, {5, -1, 0.051}, {5, 1, 0.051}, 0, 0, Match::MatchNone, true, false,
         {0, 0, 0}, {5, 0, 0}, {5, -1, 0.051}, {5, 0, 0.051}, Match::DistanceLarge},
        // Parallel lines: the feet of the middle of the nearest ends, no extensions, and no corner.
        {"parallel", a1, a2, {3, 1, 0}, {5, 1, 0}, 0.3, 0.3, Match::MatchNone, false, true,
         {0, 0, 0}, {2, 0, 0}, {5, 1, 0}, {2, 1, 0}, Match::DistanceLarge},
        {"anti-parallel", a1, a2, {5, 1, 0}, {3, 1, 0}, 0, 0, Match::MatchNone, false, true,
         {0, 0, 0}, {2, 0, 0}, {5, 1, 0}, {2, 1, 0}, Match::DistanceLarge},
        // A line without length has no direction.
        {"line A without length", a1, a1, {5, -1, 1}, {5, 1, 1}, 0, 0, Match::MatchNone, false, false,
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, Match::DistanceNone},
        {"line B without length", a1, a2, {5, 1, 1}, {5, 1, 1}, 0, 0, Match::MatchNone, false, false,
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, Match::DistanceNone},
        // Vertical in the held coordinate only; the held coordinate is still filled in.
        {"line B vertical, z held", a1, a2, {5, 1, 1}, {5, 1, 4}, 0, 0, Match::MatchHoldZ, false, false,
         {0, 0, 0}, {0, 0, 0.5}, {0, 0, 4}, {0, 0, 0.5}, Match::DistanceNone},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0.1 is the angle limit in degrees. The limit between a small and a large gap is not
        // an argument; the rows with 0.049 and 0.051 enclose it.
        const Match match(c.p1, c.p2, c.p3, c.p4, c.extA, c.extB, 0.1, c.mode);
        EXPECT_EQ(match.IsValid(), c.valid);
        EXPECT_EQ(match.IsParallel(), c.parallel);
        ExpectMatchPoint(match.R1, c.r1, "R1");
        ExpectMatchPoint(match.R2, c.r2, "R2");
        ExpectMatchPoint(match.R3, c.r3, "R3");
        ExpectMatchPoint(match.R4, c.r4, "R4");
        // The points are compared for invalid matches too, since parallel lines still give their
        // feet. The distance, its class and the middle point are checked for valid ones alone.
        if (c.valid) {
            EXPECT_EQ(match.ValueDistance(), c.valueDistance);
            EXPECT_NEAR(match.Distance(), c.r2.Distance(c.r4), 1e-12);
            ExpectMatchPoint(match.MiddlePoint(), c.r2.MiddlePoint(c.r4), "middle");
        }
    }
}

TEST(KaCad2LinesMatch, TheAngleDecidesWhenLinesAreParallel)
{
    // The sense of a line does not count: 179.95° is 0.05° away from the opposite direction and so
    // parallel under a limit of 0.1°, while 179.8° is not.
    const struct {
        double degrees;
        double limit;
        bool parallel;
    } cases[] = {
        {0.05, 0.1, true}, {0.2, 0.1, false}, {180 - 0.05, 0.1, true}, {180 - 0.2, 0.1, false},
        {3, 5, true},      {-3, 5, true},     {6, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const KaPoint3d start(1, 2, 3);
        // The second line has length 1 and starts away from the first, so neither a missing length
        // nor a shared point can influence the result; the direction alone decides.
        const KaPoint3d end = start + KaVector3d(std::cos(c.degrees * kDegree), std::sin(c.degrees * kDegree), 0);
        const Match match({0, 0, 0}, {1, 0, 0}, start, end, 0, 0, c.limit, Match::MatchNone);
        EXPECT_EQ(match.IsParallel(), c.parallel);
        EXPECT_EQ(match.IsValid(), !c.parallel);
    }
}

TEST(KaCad2LinesMatch, CornersOfSkewLinesAreTheirClosestPoints)
{
    RandomGeometry random(2114);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        const Eigen::Vector3d s1 = random.Vector(), s2 = random.Vector();
        const Eigen::Vector3d d1 = random.UnitVector(), d2 = random.UnitVector();
        // For unit vectors this norm is the sine of the angle between them. Below 0.05, about 3°,
        // the closest points react so strongly to rounding that the tolerance of 1e-9 would no
        // longer be fair.
        if (d1.cross(d2).norm() < 0.05)
            continue;
        const Eigen::Vector3d e1 = s1 + random.Value(0.5, 20) * d1;
        // The second end is set against d2 while the first is set along d1. Both lie on the
        // infinite lines, so the solution below holds for either sense.
        const Eigen::Vector3d e2 = s2 - random.Value(0.5, 20) * d2;
        Eigen::Matrix<double, 3, 2> a;
        a << d1, -d2;
        // The closest points minimise the length of (s1 + t0·d1) − (s2 + t1·d2), which is the
        // least-squares solution of three equations in two unknowns.
        const Eigen::Vector2d t = a.colPivHouseholderQr().solve(s2 - s1);
        const Eigen::Vector3d q1 = s1 + t(0) * d1, q2 = s2 + t(1) * d2;

        const Match match(ToPoint(s1), ToPoint(e1), ToPoint(s2), ToPoint(e2), 0, 0, 0.1, Match::MatchNone);
        ASSERT_TRUE(match.IsValid());
        EXPECT_FALSE(match.IsParallel());
        EXPECT_LT(MaxDiff(ToEigen(match.R2), q1), 1e-9);
        EXPECT_LT(MaxDiff(ToEigen(match.R4), q2), 1e-9);
        EXPECT_LT(MaxDiff(ToEigen(match.MiddlePoint()), (q1 + q2) / 2), 1e-9);
        EXPECT_NEAR(match.Distance(), (q1 - q2).norm(), 1e-9);
        // The far ends are the input points farther from the corners.
        const Eigen::Vector3d far1 = (q1 - s1).norm() < (q1 - e1).norm() ? e1 : s1;
        const Eigen::Vector3d far2 = (q2 - s2).norm() < (q2 - e2).norm() ? e2 : s2;
        // Compared without tolerance: a far end has to be the input point itself, not one
        // recomputed along the line.
        EXPECT_EQ(ToEigen(match.R1), far1);
        EXPECT_EQ(ToEigen(match.R3), far2);
        ++checked;
    }
    // Keeps the test from passing without having compared much: more than 150 of the 200 pairs
    // must get past the angle check.
    EXPECT_GT(checked, 150);
}

TEST(KaCad2LinesMatch, RaysThatMeetGiveTheMeetingPoint)
{
    // The forward intersection: two rays from their stations, each given by its start and the point one
    // unit along it.
    RandomGeometry random(4104);
    for (int i = 0; i < 100; ++i) {
        const Eigen::Vector3d target = random.Vector(50);
        const Eigen::Vector3d d1 = random.UnitVector(), d2 = random.UnitVector();
        if (d1.cross(d2).norm() < 0.05)
            continue;
        // The station lies up to 100 units behind the target but its second point is one unit
        // along, so the corner can be far outside the given segment and errors in direction grow
        // with that distance.
        const Eigen::Vector3d station1 = target - random.Value(1, 100) * d1;
        const Eigen::Vector3d station2 = target - random.Value(1, 100) * d2;
        const Match match(ToPoint(station1), ToPoint(station1 + d1), ToPoint(station2), ToPoint(station2 + d2), 0,
                          0, 0.1, Match::MatchNone);
        ASSERT_TRUE(match.IsValid());
        EXPECT_LT(MaxDiff(ToEigen(match.MiddlePoint()), target), 1e-9);
        EXPECT_EQ(match.MiddlePoint()[3], 1.0);
        EXPECT_LT(match.Distance(), 1e-9);
    }
}

} // namespace
