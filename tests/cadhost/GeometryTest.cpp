/*
 * Checks vectors, matrices, arcs, polylines and texts against coordinates worked out by hand.
 * Planar entities keep their angles, 2D vertices and elevation in axes derived from their normal,
 * so the expected world points rest on the axis rule that the first test pins down. The entity
 * tests then move, turn or mirror an object through transformBy, or give it a new normal, and
 * compare the world points and stored angles that result.
 */
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeMatrix3d.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const AcGeVector3d& actual, const AcGeVector3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

void ExpectNear(const AcGePoint3d& actual, const AcGePoint3d& expected)
{
    ExpectNear(actual.asVector(), expected.asVector());
}

TEST(CadhostGeometry, PerpVectorFollowsTheArbitraryAxisRule)
{
    // The second and third rows lie on either side of the threshold 1/64 = 0.015625: 0.01 still
    // crosses with the y axis, 0.02 already with the z axis. For (0,-1,0) the product (0,0,1) × N
    // is (1,0,0).
    const struct {
        AcGeVector3d normal;
        AcGeVector3d xAxis;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0.01, 1}, {1, 0, 0}},                     // both below 1/64: (0,1,0) × N
        {{0.02, 0, 1}, AcGeVector3d(0, 1, 0)},         // x above 1/64: (0,0,1) × N
        {{0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
    };
    // The result has to be a unit vector even for a short product: (0,0,1) × (0.02,0,1) is
    // (0,0.02,0), yet (0,1,0) is expected.
    for (const auto& c : cases)
        ExpectNear(c.normal.perpVector(), c.xAxis.normal());
}

TEST(CadhostGeometry, RotateToAnOppositeHorizontalVectorTurnsAboutWorldZ)
{
    // Opposite vectors leave the axis of the half turn open, since their cross product is zero;
    // the checks below fix it to z.
    const AcGeMatrix3d turn = AcGeVector3d(-1, 0, 0).rotateTo(AcGeVector3d::kXAxis);
    ExpectNear(turn * AcGeVector3d(-1, 0, 0), AcGeVector3d(1, 0, 0));
    // A turn about z keeps z; one about y would flip it.
    ExpectNear(turn * AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, 1));
    ExpectNear(turn * AcGeVector3d(0, 1, 0), AcGeVector3d(0, -1, 0));
    ExpectNear(AcGeVector3d(0, 1, 0).rotateTo(AcGeVector3d(1, 0, 0)) * AcGeVector3d(0, 1, 0), {1, 0, 0});
}

TEST(CadhostGeometry, InverseUndoesAMap)
{
    // The rightmost factor acts first: scale by 2, then turn, then move.
    const AcGeMatrix3d m = AcGeMatrix3d::translation({1, 2, 3}) * AcGeMatrix3d::rotation(0.7, {1, 1, 0}) *
                           AcGeMatrix3d::scaling(2.0);
    ExpectNear(m.inverse() * (m * AcGePoint3d(0.3, -4, 5)), AcGePoint3d(0.3, -4, 5));
    // The factor 2 keeps right angles and equal axis lengths, but the axes are no longer of length
    // 1, which tells the two predicates apart.
    EXPECT_TRUE(m.isUniScaledOrtho());
    EXPECT_FALSE(m.isOrthonormal());
}

TEST(CadhostGeometry, ArcAnglesLiveInTheNormalsSystem)
{
    // Normal (0,-1,0): the system's x axis is (1,0,0) and its y axis (0,0,1).
    AcDbArc arc(AcGePoint3d(5, 5, 1), AcGeVector3d(0, -1, 0), 0.5, 0.0, kPi / 2);
    AcGePoint3d start;
    AcGePoint3d end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    // Angle 0 lies along the system's x axis, 5 + 0.5 = 5.5 in x; angle π/2 lies along its y axis,
    // which is world z, so 1 + 0.5 = 1.5.
    ExpectNear(start, AcGePoint3d(5.5, 5, 1));
    ExpectNear(end, AcGePoint3d(5, 5, 1.5));
    // A negative start angle is brought into the range from 0 to 2π: -π/2 + 2π = 3π/2.
    EXPECT_NEAR(AcDbArc(AcGePoint3d(), 1, -kPi / 2, 0).startAngle(), 3 * kPi / 2, 1e-12);
}

TEST(CadhostGeometry, ArcFollowsTurnsAndMirrors)
{
    AcDbArc arc(AcGePoint3d(1, 0, 0), 1.0, 0.0, kPi / 2); // from (2,0) to (1,1)
    // The turn is about the world origin, so the centre moves as well, from (1,0) to (0,1), and
    // both angles grow by π/2.
    ASSERT_EQ(arc.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
    ExpectNear(arc.center(), AcGePoint3d(0, 1, 0));
    EXPECT_NEAR(arc.startAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);

    // Mirror in the x axis: the arc from (0,2) to (-1,1) becomes one from (-1,-1) to (0,-2), counter-clockwise.
    AcGeMatrix3d mirror;
    mirror.entry[1][1] = -1;
    // A mirror reverses the sense of rotation. To stay counter-clockwise about an unchanged
    // normal, the arc swaps its ends: the old start (0,2) lands on (0,-2) and becomes the new end.
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    AcGePoint3d start;
    AcGePoint3d end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    ExpectNear(start, AcGePoint3d(-1, -1, 0));
    ExpectNear(end, AcGePoint3d(0, -2, 0));
    ExpectNear(arc.normal(), AcGeVector3d(0, 0, 1));

    AcGeMatrix3d stretch;
    stretch.entry[0][0] = 2;
    // Stretched in x alone the circle would become an ellipse, which an arc cannot hold, so the
    // map is refused.
    EXPECT_EQ(arc.transformBy(stretch), Acad::eInvalidInput);
}

TEST(CadhostGeometry, PolylineAreaAndWorldPoints)
{
    AcDbPolyline pline;
    pline.setNormal(AcGeVector3d(1, 0, 0));
    pline.setElevation(6);
    // Inserting at numVerts() appends, so index 2 below is the corner (4,3).
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 3), AcGePoint2d(0, 3)})
        pline.addVertexAt(pline.numVerts(), p);
    double area = 0;
    ASSERT_EQ(pline.getArea(area), Acad::eOk);
    EXPECT_DOUBLE_EQ(area, 12.0);
    AcGePoint3d corner;
    pline.getPointAt(2, corner);
    // Normal (1,0,0): x axis (0,1,0), y axis (0,0,1), elevation along x.
    ExpectNear(corner, AcGePoint3d(6, 4, 3));

    ASSERT_EQ(pline.transformBy(AcGeMatrix3d::translation({1, 0, 0})), Acad::eOk);
    // The move runs along the normal, so it changes the elevation from 6 to 7 and leaves the 2D
    // vertices alone.
    EXPECT_NEAR(pline.elevation(), 7, 1e-12);
    pline.getPointAt(2, corner);
    ExpectNear(corner, AcGePoint3d(7, 4, 3));
}

TEST(CadhostGeometry, MTextKeepsItsRotationWhenTheNormalChanges)
{
    AcDbMText text;
    // The rotation is set before the normal on purpose: the angle must survive the change of
    // plane, while the world direction follows the new axes, cos 45° along (1,0,0) and sin 45°
    // along (0,0,1).
    text.setRotation(kPi / 4);
    text.setNormal(AcGeVector3d(0, -1, 0));
    EXPECT_NEAR(text.rotation(), kPi / 4, 1e-12);
    ExpectNear(text.direction(), AcGeVector3d(1, 0, 1).normal());
}

} // namespace

namespace {

TEST(CadhostGeometry, TextsTurnWithTheMap)
{
    const AcGeMatrix3d quarter = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 0, 0));
    AcDbText text(AcGePoint3d(2, 0, 0), L"x", AcDbObjectId::kNull, 0.5, kPi / 6);
    ASSERT_EQ(text.transformBy(quarter), Acad::eOk);
    // The turn is about (1,0,0): the text starts one unit to its right and ends one unit above it.
    ExpectNear(text.position(), AcGePoint3d(1, 1, 0));
    EXPECT_NEAR(text.rotation(), kPi / 6 + kPi / 2, 1e-12);

    // Turned upright about x, the text's plane becomes y = const and its normal (0,-1,0).
    AcDbMText mtext;
    mtext.setRotation(kPi / 4);
    ASSERT_EQ(mtext.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis)), Acad::eOk);
    ExpectNear(mtext.normal(), AcGeVector3d(0, -1, 0));
    // The direction (1,1,0)/√2 has its y part turned into z. Measured from the new plane's x axis,
    // still (1,0,0), the angle remains π/4.
    ExpectNear(mtext.direction(), AcGeVector3d(1, 0, 1).normal());
    EXPECT_NEAR(mtext.rotation(), kPi / 4, 1e-12);
}

} // namespace
