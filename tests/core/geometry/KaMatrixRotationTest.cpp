/*
 * Checks KaMatrix in two roles: as a rotation, built from angles, from two vectors or from three
 * points, and as a projective map of points, vectors and point lists. The rotation tests compare
 * with products of single-axis rotations, with known images or with the properties of a rotation,
 * through shared helpers that compare sizes before elements. The projective tests use matrices
 * whose divisor w can be worked out by hand. Several tests start from a preset result, because a
 * refused calculation must leave its target as it was. Random input has fixed seeds, so a failure
 * can be repeated.
 */
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector3d.h"
#include "core/geometry/KaVector.h"
#include "core/points/KaPointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace matrix_rotation_test {
namespace {

constexpr double kPi = std::numbers::pi;

// The sizes come first, since the loop indexes both matrices with the size of the first. A failed
// ASSERT ends this helper only; the calling test goes on.
void ExpectNear(const KaMatrix& got, const KaMatrix& expected, double tolerance)
{
    ASSERT_EQ(got.GetZeilen(), expected.GetZeilen());
    ASSERT_EQ(got.GetSpalten(), expected.GetSpalten());
    for (std::int32_t r = 1; r <= got.GetZeilen(); ++r) {
        for (std::int32_t c = 1; c <= got.GetSpalten(); ++c)
            EXPECT_NEAR(got[r][c], expected[r][c], tolerance) << "(" << r << ", " << c << ")\n" << got.AsString();
    }
}

void ExpectNear(const KaVector& got, const KaVector& expected, double tolerance)
{
    ASSERT_EQ(got.GetSize(), expected.GetSize());
    for (std::int32_t i = 1; i <= got.GetSize(); ++i)
        EXPECT_NEAR(got[i], expected[i], tolerance) << i << ": " << got.AsString();
}

// Orthonormal with determinant +1.
void ExpectRotation(const KaMatrix& r)
{
    KaMatrix identity(3, 3);
    identity.SetIdent();
    ExpectNear(r.Transpose() * r, identity, 1e-12);
    // The product above is also the identity for a mirrored system, whose determinant is -1.
    EXPECT_NEAR(r.Det(), 1.0, 1e-12);
}

// The angles are those about y, x and z, in this order.
KaMatrix Rotation(double a1, double a2, double a3)
{
    KaMatrix r(3, 3);
    return r.MakeRotMatrix(a1, a2, a3);
}

TEST(KaMatrixRotation, ThreeAnglesAreYThenXThenZ)
{
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    for (int round = 0; round < 20; ++round) {
        const double a1 = angle(engine), a2 = angle(engine), a3 = angle(engine);
        KaMatrix y(3, 3), x(3, 3), z(3, 3);
        // Each factor needs a matrix of its own, because these calls write into the object they
        // are called on. Applied to a column vector, the product turns about z first and about y
        // last.
        ExpectNear(Rotation(a1, a2, a3), y.RotYAxis(a1) * x.RotXAxis(a2) * z.RotZAxis(a3), 1e-15);
    }

    // Only the top-left block of a larger matrix is written.
    KaMatrix m(4, 4);
    // Values that an identity would not have, at places outside the 3 by 3 block, show that they
    // are left alone.
    m.SetElem(1, 4, 5);
    m.SetElem(4, 4, 7);
    m.MakeRotMatrix(0.1, 0.2, 0.3);
    EXPECT_EQ(m[1][4], 5.0);
    EXPECT_EQ(m[4][4], 7.0);
    EXPECT_EQ(m[4][1], 0.0);
    // This element depends on the second angle only, which is why that angle can be recovered from
    // it.
    EXPECT_EQ(m[2][3], -std::sin(0.2));

    // The single-axis forms keep the fourth row and column of the identity.
    KaMatrix rx(4, 4);
    // Unlike MakeRotMatrix on a 4 by 4 matrix, RotXAxis sets every element: the 9 has to give way
    // to 0.
    rx.SetElem(1, 4, 9);
    rx.RotXAxis(kPi / 6);
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    const double expected[] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    EXPECT_EQ(rx.AsString(), KaMatrix(expected, 4, 4).AsString());
}

TEST(KaMatrixRotation, GetRotAnglesInvertsMakeRotMatrix)
{
    struct Case {
        double a1, a2, a3;
    };
    // The second angle stays within ±90° in all rows, as 1.2 and -1.5 do. Outside that range
    // another set of three angles gives the same matrix.
    const Case cases[] = {
        {0.1, 0.2, 0.3}, {-2.5, 1.2, 3.0}, {3.1, -1.5, -0.7}, {0, 0, 0}, {1.0, -0.0001, 2.0},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0, z = 0;
        // The results come in the order x, y, z, while MakeRotMatrix takes y, x, z; the first
        // result therefore belongs to a2.
        Rotation(c.a1, c.a2, c.a3).GetRotAngles(&x, &y, &z);
        EXPECT_NEAR(x, c.a2, 1e-12);
        EXPECT_NEAR(y, c.a1, 1e-12);
        EXPECT_NEAR(z, c.a3, 1e-12);
    }
}

// At a2 = ±90° only a1 ∓ a3 is defined: the angles are finite and rebuild the matrix.
TEST(KaMatrixRotation, GetRotAnglesAtNinetyDegrees)
{
    KaMatrix ry(3, 3), rx(3, 3);
    // A quarter turn about x with exact zeros, which cos(kPi / 2) does not give: it is about
    // 6e-17.
    const KaMatrix exact = ry.RotYAxis(0.4) * [] {
        const double values[] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
        return KaMatrix(values, 3, 3);
    }();
    KaMatrix beyond = Rotation(0.3, kPi / 2, 0.0);
    // Rounding can push the negative sine of the second angle past -1. An arc sine of that is not
    // a number unless the value is limited first.
    beyond.SetElem(2, 3, -1.0000000000000004);
    const KaMatrix cases[] = {Rotation(0.7, kPi / 2, 0.2), Rotation(-1.1, -kPi / 2, 0.5), exact, beyond};
    for (const KaMatrix& r : cases) {
        double x = NAN, y = NAN, z = NAN;
        r.GetRotAngles(&x, &y, &z);
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << r.AsString();
        // The angles themselves may differ from those put in, so only the matrix built from them
        // is compared.
        ExpectNear(Rotation(y, x, z), r, 1e-12);
    }
}

TEST(KaMatrixRotation, AlignVectorTurnsAIntoB)
{
    std::mt19937 engine(2);
    std::normal_distribution<double> normal;
    for (int round = 0; round < 20; ++round) {
        const KaVector a = KaVector(normal(engine), normal(engine), normal(engine)).Normalize();
        const KaVector b = KaVector(normal(engine), normal(engine), normal(engine)).Normalize();
        // Starts at 4 by 4 to show that a general pair of vectors makes the matrix 3 by 3.
        KaMatrix r(4, 4);
        EXPECT_TRUE(r.CalcRotMatAlignVector(a, b));
        ASSERT_EQ(r.GetZeilen(), 3);
        ASSERT_EQ(r.GetSpalten(), 3);
        ExpectNear(r * a, b, 1e-12);
        ExpectRotation(r);
    }

    // Equal vectors: the identity at the current size.
    KaMatrix same(4, 4);
    EXPECT_TRUE(same.CalcRotMatAlignVector(KaVector::kZaxis3D, KaVector::kZaxis3D));
    EXPECT_EQ(same.GetZeilen(), 4);
    EXPECT_TRUE(same.IsIdent());
    EXPECT_EQ(same[4][4], 1.0);

    // Opposite vectors: a half turn.
    for (const KaVector& a : {KaVector::kZaxis3D, KaVector::kXaxis3D, KaVector(1, 2, -3).Normalize()}) {
        // The cross product of opposite vectors is zero and gives no axis, so some axis at right
        // angles to them has to serve.
        KaMatrix r(3, 3);
        EXPECT_TRUE(r.CalcRotMatAlignVector(a, a * -1.0));
        ExpectNear(r * a, a * -1.0, 1e-12);
        // The negative identity would also turn a into -a; only the determinant rules it out.
        ExpectRotation(r);
    }
}

TEST(KaMatrixRotation, FrameFromThreePoints)
{
    KaMatrix m(3, 3);
    bool ok = false;
    m.MakeRotMatrix(KaVector(1, 1, 1), KaVector(1, 3, 1), KaVector(-4, 2, 1), &ok);
    EXPECT_TRUE(ok);
    // The direction from p0 to p1 is (0, 1, 0), the normal of the three points is (0, 0, 1), and
    // their cross product gives (-1, 0, 0). These axes stand in the columns of the matrix.
    const double expected[] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    ExpectNear(m, KaMatrix(expected, 3, 3), 1e-15);

    const KaVector p0(0.5, -2, 3), p1(2, 1, 7), p2(-1, 4, 2);
    m.MakeRotMatrix(p0, p1, p2, &ok);
    EXPECT_TRUE(ok);
    ExpectRotation(m);
    KaVector x(3);
    // GetRow(1) has to deliver the first axis, which in the example above is the column with the
    // elements [1][1], [2][1] and [3][1].
    m.GetRow(1, &x);
    ExpectNear(x, (p1 - p0).Normalize(), 1e-15);
    KaVector z(3);
    m.GetRow(3, &z);
    EXPECT_NEAR(z * (p2 - p0), 0.0, 1e-14);

    // Coinciding or collinear points leave the matrix as it was.
    const KaMatrix before(m);
    // In turn p1 equals p0, p2 equals p0, and all three points lie on a line parallel to x.
    const struct {
        KaVector p1, p2;
    } degenerate[] = {{p0, p2}, {p1, p0}, {KaVector(1.5, -2, 3), KaVector(4.5, -2, 3)}};
    for (const auto& d : degenerate) {
        // Set to true before each call, so that false must come from the call.
        ok = true;
        m.MakeRotMatrix(p0, d.p1, d.p2, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(m.AsString(), before.AsString());
    }
    // The flag may be left out, and the matrix is kept just the same.
    m.MakeRotMatrix(p0, p0, p2);
    EXPECT_EQ(m.AsString(), before.AsString());
}

TEST(KaMatrixRotation, ViewingDirections)
{
    KaMatrix level(3, 3);
    level.SetIdent();
    KaMatrix tilted(3, 3);
    tilted.RotXAxis(0.3);
    // The angle lies between the third axes of both matrices; turning about x by 0.3 tilts that
    // axis by 0.3.
    EXPECT_NEAR(level.CalcAngle(tilted), 0.3, 1e-15);
    EXPECT_EQ(level.CalcAngle(level), 0.0);
    KaMatrix turned(3, 3);
    turned.RotYAxis(kPi);
    EXPECT_DOUBLE_EQ(level.CalcAngle(turned), kPi);
    KaMatrix nearlyTurned(3, 3);
    nearlyTurned.RotXAxis(kPi - 1e-9);
    // The cosine of this angle differs from -1 by about 5e-19, less than a double can show, so the
    // tolerance is wider here.
    EXPECT_NEAR(level.CalcAngle(nearlyTurned), kPi - 1e-9, 1e-7);

    EXPECT_TRUE(level.IsLookingInSameDirection(tilted));
    KaMatrix right(3, 3);
    right.RotXAxis(kPi / 2); // |(0, 0, 1) + (0, -1, 0)| = 1.414 ...
    EXPECT_FALSE(level.IsLookingInSameDirection(right));
    KaMatrix almostRight(3, 3);
    // The sum of two unit vectors has the length 2 cos(angle / 2). It is about 1.421 here and
    // 1.414 at a right angle, so the limit lies between these, close to 90°.
    almostRight.RotXAxis(kPi / 2 - 0.01);
    EXPECT_TRUE(level.IsLookingInSameDirection(almostRight));
}

TEST(KaMatrixProjective, PTrans2D)
{
    const double affine[] = {2, 0, 1, 0, 3, 2, 0, 0, 1};
    double x = 1, y = 1;
    EXPECT_TRUE(KaMatrix(affine, 3, 3).PTrans2D(&x, &y));
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 5.0);

    // The third row makes w equal to x, so the image of (x, y) is (1, y / x).
    const double perspective[] = {1, 0, 0, 0, 1, 0, 1, 0, 0};
    const KaMatrix p(perspective, 3, 3);
    KaPoint point(1, 4, 2, 9);
    EXPECT_TRUE(p.PTrans2D(&point));
    // For (4, 2) w is 4, which gives (1, 0.5); z keeps its 9. The ids differ, 1 and 0, so the
    // comparison does not include them.
    EXPECT_EQ(point, KaPoint(0, 1, 0.5, 9));
    // Here w is 5e-11, not zero but too close to it: the call is refused and both coordinates
    // stay.
    x = 5e-11;
    y = 7;
    EXPECT_FALSE(p.PTrans2D(&x, &y));
    EXPECT_EQ(x, 5e-11);
    EXPECT_EQ(y, 7.0);
    EXPECT_FALSE(p.PTrans2D(static_cast<KaPoint*>(nullptr)));

    KaVector3d vector(2, 4, 9);
    EXPECT_TRUE(p.PTrans2D(vector));
    EXPECT_EQ(vector.x(), 1.0);
    EXPECT_EQ(vector.y(), 2.0);
    EXPECT_EQ(vector.z(), 9.0);
    KaVector3d far(5e-11, 7, 1);
    EXPECT_FALSE(p.PTrans2D(far));
    EXPECT_EQ(far.x(), 5e-11);
}

TEST(KaMatrixProjective, PTrans3D)
{
    KaMatrix m(4, 4);
    m.SetIdent();
    m.SetElem(1, 4, 1);
    m.SetElem(4, 3, 1); // w = z + 1
    double x = 1, y = 2, z = 3;
    EXPECT_TRUE(m.PTrans3D(&x, &y, &z));
    // With z = 3, w is 4: (1 + 1) / 4, 2 / 4 and 3 / 4.
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, 0.5);
    EXPECT_EQ(z, 0.75);
    // With z = -1, w is exactly 0.
    KaPoint point(1, 1, 1, -1);
    EXPECT_FALSE(m.PTrans3D(&point));
    EXPECT_EQ(point, KaPoint(0, 1, 1, -1));
}

TEST(KaMatrixProjective, TransformListsVisitEveryPoint)
{
    const double perspective[] = {1, 0, 0, 0, 1, 0, 1, 0, 0}; // w = x
    const KaMatrix m(perspective, 3, 3);
    KaPointList list;
    list.Add(new KaPoint(1, 2, 4, 5));
    list.Add(new KaPoint(2, 0, 3, 5));
    list.Add(new KaPoint(3, -1, 1, 5));
    // The result counts visited points. The second one has w = 0 and stays as it was, yet it is
    // counted; the third shows that a negative w divides like any other.
    EXPECT_EQ(Transform2D(&list, m), 3);
    EXPECT_EQ(*list.First(), KaPoint(0, 1, 2, 5));
    EXPECT_EQ(*list.First()->Next(), KaPoint(0, 0, 3, 5));
    EXPECT_EQ(*list.First()->Next()->Next(), KaPoint(0, 1, -1, 5));

    KaMatrix move(4, 4);
    move.SetIdent();
    move.SetElem(3, 4, 10);
    EXPECT_EQ(Transform3D(&list, move), 3);
    EXPECT_EQ(list.First()->z, 15.0);

    KaPointList empty;
    EXPECT_EQ(Transform2D(&empty, m), 0);
    EXPECT_EQ(Transform2D(nullptr, m), 0);
    EXPECT_EQ(Transform3D(nullptr, move), 0);
}

TEST(KaMatrixProjective, CalcNormVect)
{
    KaMatrix m(4, 4);
    m.SetIdent();
    // Writes only the 3 by 3 block, so the last row has to come from SetIdent.
    m.MakeRotMatrix(0.3, -0.2, 1.1);
    m.SetElem(1, 4, 100);
    m.SetElem(2, 4, -50);
    KaVector normal(3);
    EXPECT_TRUE(CalcNormVect(&normal, m));
    // The normal is the image of the z direction; the shift by 100 and -50 must not enter into it.
    ExpectNear(normal, Rotation(0.3, -0.2, 1.1) * KaVector(0, 0, 1), 1e-14);

    // A uniform homogeneous scale changes nothing.
    m.SetElem(4, 4, 2.0);
    EXPECT_TRUE(CalcNormVect(&normal, m * 3.0));
    ExpectNear(normal, Rotation(0.3, -0.2, 1.1) * KaVector(0, 0, 1), 1e-14);

    // The unit x point at infinity.
    m.SetElem(4, 1, -2.0);
    // The image of (1, 0, 0) has w = -2 + 2 = 0, so no direction can be formed from it, and the
    // preset normal has to stay.
    normal = KaVector(7, 8, 9);
    EXPECT_FALSE(CalcNormVect(&normal, m));
    EXPECT_EQ(normal, KaVector(7, 8, 9));
}

} // namespace
} // namespace matrix_rotation_test
