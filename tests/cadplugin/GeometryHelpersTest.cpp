// Entity, UCS and view helpers: the UCS from a normal or a plane, the view's direction for labels, the arc of a
// bulge.

#include "cadhost/AcedFunctions.h"
#include "cadhost/Session.h"
#include "cadplugin/AcDbGeometry.h"
#include "cadplugin/AcDbUcs.h"
#include "cadplugin/AcDbView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Checks the geometry helpers against values worked out by hand, largely in tables of cases. The
// UCS and view tests share one piece of state, the host session: a helper or the test changes its
// current UCS or view, and the result is read back and compared. The bulge and angle tests pass
// plain values and need no session, and one text test does without a session on purpose. Several
// outputs are preset to values the right answer never has, so that an output left unwritten fails
// the test.
constexpr double kPi = std::numbers::pi;

// Compares by component within 1e-9, which allows for rounding in normalised axes; the label names
// the table row that failed.
void ExpectVector(const AcGeVector3d& v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

// The difference of two angles as a turn in [-π, π): 0 when they point the same way.
double SameTurn(double a, double b)
{
    // Whole turns drop out: 3π/2 against -π/2 differs by 2π, which gives 0.
    return std::remainder(a - b, 2 * kPi);
}

// googletest builds a new fixture, and with it a new session, for each test.
class GeometryHelpersTest : public ::testing::Test {
protected:
    AcGeMatrix3d CurrentUcs() const
    {
        AcGeMatrix3d ucs;
        acedGetCurrentUCS(ucs);
        return ucs;
    }

    cadhost::Session session;
};

TEST_F(GeometryHelpersTest, UcsAxesFollowTheArbitraryAxisRuleOfTheNormalisedNormal)
{
    // The normal (0, 0.01, 1) has length sqrt(1 + 0.01²) = sqrt(1.0001), so this is the y
    // component of its unit vector.
    const double small = 0.01 / std::sqrt(1.0001);
    // The arbitrary axis rule takes x from (0,1,0) × N while both |Nx| and |Ny| are below 1/64 =
    // 0.015625, otherwise from (0,0,1) × N. The tilts 0.01 and 0.02 lie on either side of that
    // limit, and x jumps from (1,0,0) to (0,1,0) between them.
    const struct {
        double normal[3];
        AcGeVector3d x, y, z;
        const char* what;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "z up"},
        {{0, 0.01, 1}, {1, 0, 0}, {0, 1 / std::sqrt(1.0001), -small}, {0, small, 1 / std::sqrt(1.0001)},
         "(0,1,0) x N"},
        {{0.02, 0, 1}, {0, 1, 0}, {-1 / std::sqrt(1.0004), 0, 0.02 / std::sqrt(1.0004)},
         {0.02 / std::sqrt(1.0004), 0, 1 / std::sqrt(1.0004)}, "(0,0,1) x N"},
        // A normal that is not of unit length gives the same system as its unit vector.
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "long normal"},
        {{-3, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, "wall facing -x"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(AcDbSetUcs({1, 2, 3}, c.normal)) << c.what;
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        CurrentUcs().getCoordSystem(origin, x, y, z);
        EXPECT_TRUE(origin.isEqualTo({1, 2, 3})) << c.what;
        ExpectVector(x, c.x.x, c.x.y, c.x.z, c.what);
        ExpectVector(y, c.y.x, c.y.y, c.y.z, c.what);
        ExpectVector(z, c.z.x, c.z.y, c.z.z, c.what);
        // The helper's normal must agree with the z axis that the host reports.
        ExpectVector(AcDbUcsNormal(), c.z.x, c.z.y, c.z.z, c.what);
    }
}

// A plane fitted to a level floor has a normal off the z axis by rounding only: the UCS is the plan itself, so
// that the room's area text lies in it with its extrusion exactly (0, 0, 1); a floor off level by a measurable
// amount keeps its own UCS.
TEST_F(GeometryHelpersTest, ANormalOffTheZAxisByRoundingGivesThePlanExactly)
{
    const struct {
        double normal[3];
        bool plan;
    } cases[] = {
        {{0, 1.1e-16, 1}, true},
        {{-1e-13, 2e-13, -3}, true},
        {{0.0005, -0.000125, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal[0] << " " << c.normal[1] << " " << c.normal[2]);
        ASSERT_TRUE(AcDbSetUcs({1, 2, 0}, c.normal));
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        CurrentUcs().getCoordSystem(origin, x, y, z);
        // A normal pointing down stays down: (-1e-13, 2e-13, -3) must give (0, 0, -1), not the
        // upward plan.
        const double up = c.normal[2] < 0 ? -1.0 : 1.0;
        if (c.plan) {
            for (const AcGeVector3d& normal : {z, AcDbUcsNormal()}) {
                // Exact comparison is the point here: a tolerance would let through the very
                // rounding residue that has to be gone.
                EXPECT_EQ(normal.x, 0.0);
                EXPECT_EQ(normal.y, 0.0);
                EXPECT_EQ(normal.z, up);
            }
            EXPECT_EQ(x.z, 0.0);
            EXPECT_EQ(y.z, 0.0);
        } else {
            EXPECT_NE(z.x, 0.0);
        }
    }
}

TEST_F(GeometryHelpersTest, NoUcsWithoutANormal)
{
    const double normal[3] = {0, 0, 1};
    // A UCS with an origin unlike that of the refused calls, so that a call that fails but still
    // changes the UCS is noticed at the end.
    ASSERT_TRUE(AcDbSetUcs({4, 5, 6}, normal));
    const AcGeMatrix3d before = CurrentUcs();
    const double zero[3] = {0, 0, 0};
    // Ordered comparisons with NaN are false, so a plain test for a too short normal would not
    // catch this one.
    const double notANumber[3] = {NAN, 0, 1};
    EXPECT_FALSE(AcDbSetUcs({0, 0, 0}, zero));
    EXPECT_FALSE(AcDbSetUcs({0, 0, 0}, notANumber));
    EXPECT_FALSE(AcDbSetUcsFromPlane(nullptr));
    EXPECT_FALSE(AcDbSetUcsFromPlane(std::make_unique<KaPlane>().get()));
    EXPECT_TRUE(CurrentUcs().isEqualTo(before));
}

TEST_F(GeometryHelpersTest, UcsFromAPlaneStandsAtTheFootOfTheOrigin)
{
    // The foot is -D · (A, B, C) / (A² + B² + C²). For (0, 3, 4, -10) that is 10 · (0, 3, 4) / 25
    // = (0, 1.2, 1.6), and z is (0, 3, 4) / 5.
    const struct {
        double a, b, c, d;
        AcGePoint3d origin;
        AcGeVector3d z;
    } cases[] = {
        {0, 0, 1, -5, {0, 0, 5}, {0, 0, 1}},
        {2, 0, 0, -4, {2, 0, 0}, {1, 0, 0}}, // (A, B, C) not of unit length
        {0, 3, 4, -10, {0, 1.2, 1.6}, {0, 0.6, 0.8}},
    };
    for (const auto& c : cases) {
        KaPlane plane;
        plane.A() = c.a;
        plane.B() = c.b;
        plane.C() = c.c;
        plane.D() = c.d;
        ASSERT_TRUE(AcDbSetUcsFromPlane(&plane));
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        CurrentUcs().getCoordSystem(origin, x, y, z);
        EXPECT_TRUE(origin.isEqualTo(c.origin, AcGeTol(1e-9, 1e-9))) << origin.x << " " << origin.y << " " << origin.z;
        ExpectVector(z, c.z.x, c.z.y, c.z.z, "z");
        EXPECT_TRUE(CurrentUcs().isOrthonormal());
    }
}

TEST_F(GeometryHelpersTest, ViewDirectionAndTwist)
{
    // The expected twist is the angle from the x axis that the arbitrary axis rule gives for the
    // view normal to the screen's right, up × normal. Seen from the top with x up, right is (0,
    // -1, 0) and the axis is (1, 0, 0), hence -π/2.
    const struct {
        AcGePoint3d position, target;
        AcGeVector3d up;
        AcGeVector3d normal;
        double twist;
        const char* what;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, "top"},
        {{0, 0, 10}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, -kPi / 2, "top, x up"},
        {{5, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, "from the right, z up"},
        {{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, -kPi / 2, "from the right, y up"},
    };
    for (const auto& c : cases) {
        session.View().View().setView(c.position, c.target, c.up, 10, 10);
        AcGeVector3d normal;
        double twist = 1;
        ASSERT_TRUE(AcDbViewDirection(&normal, &twist)) << c.what;
        ExpectVector(normal, c.normal.x, c.normal.y, c.normal.z, c.what);
        EXPECT_NEAR(SameTurn(twist, c.twist), 0, 1e-9) << c.what << ": " << twist;
        double rotation = 1;
        EXPECT_TRUE(AcDbTextNormal(normal, rotation));
        // Exact on purpose: the label's rotation has to be the view's twist itself, not merely the
        // same direction.
        EXPECT_EQ(rotation, twist) << c.what;
    }
    // The view is still that of the last row, so the eye is at (5, 0, 0); outputs that are not
    // wanted may be null.
    AcGePoint3d position;
    double width = 0;
    EXPECT_TRUE(AcDbGetViewParameters(&position, nullptr, nullptr, &width, nullptr));
    EXPECT_TRUE(position.isEqualTo({5, 0, 0}));
    EXPECT_EQ(width, 10);
}

// Without a session the helper returns false but still fills both outputs, so a caller that
// ignores the result gets the plan normal and no rotation.
TEST(GeometryHelpersWithoutHostTest, TextNormalFallsBackToTheUcsPlane)
{
    AcGeVector3d normal(1, 1, 1);
    double rotation = 2;
    EXPECT_FALSE(AcDbTextNormal(normal, rotation));
    EXPECT_EQ(rotation, 0);
    ExpectVector(normal, 0, 0, 1, "fallback");
}

TEST(AcDbBulgeToArcTest, ArcsOfPolylineSegments)
{
    // The bulge is the tangent of a quarter of the included angle, positive when the arc runs
    // counter-clockwise from p1 to p2. The resulting arc is counter-clockwise in either case, so
    // bulge -1 swaps the start and end angles of bulge 1. With chord 2 and bulge 1 the radius is 2
    // · (1 + 1) / 4 = 1.
    const struct {
        AcGePoint3d p1, p2;
        double bulge;
        AcDbBulgeStatus status;
        AcGePoint3d centre;
        double radius, start, end;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, 1, AcDbBulgeStatus::Arc, {1, 0, 0}, 1, kPi, 0},
        {{0, 0, 0}, {2, 0, 0}, -1, AcDbBulgeStatus::Arc, {1, 0, 0}, 1, 0, kPi},
        // A quarter circle (bulge tan(π/8)) from (1,0) to (0,1) about the origin.
        {{1, 0, 2}, {0, 1, 2}, std::tan(kPi / 8), AcDbBulgeStatus::Arc, {0, 0, 2}, 1, 0, kPi / 2},
        {{0, 0, 0}, {2, 0, 0}, 0, AcDbBulgeStatus::Straight, {9, 9, 9}, 9, 9, 9},
        {{1, 1, 0}, {1, 1, 0}, 0.5, AcDbBulgeStatus::SamePoint, {9, 9, 9}, 9, 9, 9},
        {{0, 0, 1}, {2, 0, 1.5}, 1, AcDbBulgeStatus::NotLevel, {9, 9, 9}, 9, 9, 9},
        {{0, 0, 0}, {2, 0, 1e-3}, 1, AcDbBulgeStatus::NotLevel, {9, 9, 9}, 9, 9, 9},
    };
    for (const auto& c : cases) {
        // The nines match the rows that give no arc: for those statuses the outputs must stay
        // untouched.
        AcGePoint3d centre(9, 9, 9);
        double radius = 9, start = 9, end = 9;
        EXPECT_EQ(AcDbBulgeToArc(c.p1, c.p2, c.bulge, centre, radius, start, end), c.status);
        EXPECT_TRUE(centre.isEqualTo(c.centre, AcGeTol(1e-9, 1e-9)));
        EXPECT_NEAR(radius, c.radius, 1e-12);
        // 0 and 2π are the same angle: a centre a rounding error off the axis may give either.
        EXPECT_NEAR(std::remainder(start - c.start, 2 * kPi), 0, 1e-12);
        EXPECT_NEAR(std::remainder(end - c.end, 2 * kPi), 0, 1e-12);
    }
}

TEST(KaSafeAtan2Test, StaysFiniteAndFindsTheQuadrant)
{
    // The row (0, 0) has no direction and must give 0. In the row 1e300 over 1e-10 the quotient
    // would overflow a double, yet the angle is still π/2.
    const struct {
        double y, x, angle;
    } cases[] = {
        {0, 0, 0},        {1, 0, kPi / 2},       {-1, 0, -kPi / 2},      {1, -1, 3 * kPi / 4},
        {-1, -1, -3 * kPi / 4}, {0, -1, kPi},    {1e300, 1e-10, kPi / 2}, {1, 1, kPi / 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(KaSafeAtan2(c.y, c.x), c.angle, 1e-15) << c.y << " " << c.x;
}

} // namespace
