#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaLine3d.h"
#include "core/geometry/KaNormAngle.h"

#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A map of a frame with random, independent axes.
KaAffinMap3d RandomMap(RandomGeometry& random)
{
    Eigen::Vector3d a, b, c;
    do {
        a = random.Vector(2);
        b = random.Vector(2);
        c = random.Vector(2);
    } while (std::fabs((Eigen::Matrix3d() << a, b, c).finished().determinant()) < 0.5);
    return KaAffinMap3d(KaFrame3d(ToPoint(random.Vector()), ToVector(a), ToVector(b), ToVector(c)));
}

Eigen::Vector4d Homogeneous(const _MVector& v) { return {v.x(), v.y(), v.z(), v[3]}; }

TEST(KaAffinMap3d, MapsAgreeWithEigen)
{
    RandomGeometry random(3);
    for (int i = 0; i < 20; ++i) {
        const KaAffinMap3d m = RandomMap(random);
        const KaAffinMap3d n = RandomMap(random);
        const Eigen::Matrix4d em = ToEigen(m);
        EXPECT_LT(MaxDiff(ToEigen(m * n), em * ToEigen(n)), 1e-12);
        EXPECT_NEAR(m.Det(), LinearPart(em).determinant(), 1e-12);
        EXPECT_NEAR(Det(m), m.Det(), 0);

        KaAffinMap3d inverse = m;
        ASSERT_EQ(inverse.Invert(), 0);
        EXPECT_LT(MaxDiff(ToEigen(inverse), em.inverse()), 1e-12);
        EXPECT_LT(MaxDiff(ToEigen(KaAffinMap3d::Inv(m)), em.inverse()), 1e-12);

        const Eigen::Vector3d p = random.Vector();
        const KaPoint3d mapped = m * ToPoint(p);
        EXPECT_LT(MaxDiff(Homogeneous(mapped), Eigen::Vector4d(em * p.homogeneous())), 1e-12);
        KaPoint3d inPlace = ToPoint(p);
        inPlace.Transform(m);
        EXPECT_EQ(Homogeneous(inPlace), Homogeneous(mapped));
        const KaVector3d direction = m * ToVector(p);
        EXPECT_LT(MaxDiff(ToEigen(direction), Eigen::Vector3d(LinearPart(em) * p)), 1e-12);
        EXPECT_EQ(direction[3], 0.0);

        // Normals stay perpendicular to the mapped plane: the inverse transpose of the linear part.
        const Eigen::Matrix3d normalMap = LinearPart(em).inverse().transpose();
        EXPECT_LT(MaxDiff(LinearPart(ToEigen(KaAffinMap3d::NormalTransformMap(m))), normalMap), 1e-12);
        EXPECT_LT(MaxDiff(ToEigen(m.NormalTransformMap()).col(3), Eigen::Vector4d(0, 0, 0, 1)), 1e-15);
    }
}

TEST(KaAffinMap3d, FrameToFrameMovesTheBody)
{
    RandomGeometry random(8);
    const Eigen::Vector3d o1 = random.Vector(), o2 = random.Vector();
    const KaFrame3d from(ToPoint(o1), ToVector(random.Vector(2)), ToVector(random.Vector(2)),
                         ToVector(random.Vector(2)));
    const KaFrame3d to(ToPoint(o2), ToVector(random.Vector(2)), ToVector(random.Vector(2)),
                       ToVector(random.Vector(2)));
    const KaAffinMap3d move(from, to);
    // A point with frame coordinates (a, b, c) in from lands on the point with those coordinates in to.
    const KaPoint3d landed = move * KaPoint3d(from, 0.3, -1.2, 2.5);
    EXPECT_LT(MaxDiff(ToEigen(landed), ToEigen(KaPoint3d(to, 0.3, -1.2, 2.5))), 1e-10);
    EXPECT_LT(MaxDiff(ToEigen(KaAffinMap3d(from, from)), Eigen::Matrix4d::Identity()), 1e-12);

    const KaFrame3d moved = move.Transform(from);
    EXPECT_LT(MaxDiff(ToEigen(moved.Origin()), o2), 1e-10);
    EXPECT_LT(MaxDiff(ToEigen(moved.v2()), ToEigen(to.v2())), 1e-10);
    EXPECT_EQ(moved.Origin()[3], 1.0);
    EXPECT_EQ(moved.v1()[3], 0.0);
}

TEST(KaAffinMap3d, SingularMapsAreLeftAlone)
{
    KaAffinMap3d flat = KaAffinMap3d::Scale(2, 3, 0) * KaAffinMap3d::Translate(1, 2, 3);
    const KaAffinMap3d before = flat;
    EXPECT_EQ(flat.Invert(), 1);
    EXPECT_EQ(ToEigen(flat), ToEigen(before));
    EXPECT_EQ(ToEigen(KaAffinMap3d::Inv(before)), ToEigen(before));

    KaAffinMap3d tiny = KaAffinMap3d::Scale(1e-300, 1, 1);
    EXPECT_EQ(tiny.Invert(), 0);
    EXPECT_DOUBLE_EQ(tiny[0][0], 1e300);
}

TEST(KaAffinMap3d, WeightsDecideAboutTheTranslation)
{
    const KaAffinMap3d shift = KaAffinMap3d::Translate(KaVector3d(10, 20, 30));
    KaPoint3d direction(1, 2, 3);
    direction[3] = 0;
    const KaPoint3d unshifted = shift * direction;
    EXPECT_TRUE(unshifted.IsSame(KaPoint3d(1, 2, 3), 1e-15));
    EXPECT_EQ(unshifted[3], 1.0);

    const KaVector3d linear = shift.Transform(1.0, 2.0, 3.0);
    EXPECT_EQ(Homogeneous(linear), Eigen::Vector4d(1, 2, 3, 0));
    const KaAffinMap3d turn = KaAffinMap3d::RotZ(kPi / 2) * shift;
    float f[3] = {1, 0, 0};
    turn.InplaceTransform(f);
    EXPECT_NEAR(f[1], 1.0f, 1e-7f);
    double x = 1, y = 0, z = 0;
    turn.InplaceTransform(x, y, z);
    EXPECT_NEAR(y, 1.0, 1e-15);
    const double xyz[3] = {0, 1, 0};
    EXPECT_NEAR(turn.Transform(xyz).x(), -1.0, 1e-15);
    EXPECT_NEAR(turn.Transform(0.0f, 1.0f, 0.0f).x(), -1.0, 1e-15);

    const KaLine3d line = turn.Transform(KaLine3d(KaPoint3d(0, 0, 0), KaPoint3d(2, 0, 0)));
    EXPECT_TRUE(line.getStart().IsSame(KaPoint3d(-20, 10, 30), 1e-12));
    EXPECT_TRUE(line.getEnd().IsSame(KaPoint3d(-20, 12, 30), 1e-12));
    EXPECT_NEAR(line.getDirection().y(), 1.0, 1e-15);
}

TEST(KaAffinMap3d, RotationsAreRightHandedAndComposeZYX)
{
    const double a = 0.3, b = -0.7, c = 1.9;
    const Eigen::Matrix3d expected = (Eigen::AngleAxisd(c, Eigen::Vector3d::UnitZ())
                                      * Eigen::AngleAxisd(b, Eigen::Vector3d::UnitY())
                                      * Eigen::AngleAxisd(a, Eigen::Vector3d::UnitX()))
                                         .toRotationMatrix();
    EXPECT_LT(MaxDiff(LinearPart(ToEigen(KaAffinMap3d::RotXYZ(a, b, c))), expected), 1e-15);
    EXPECT_LT(MaxDiff(ToEigen(KaAffinMap3d::RotX(kPi / 2) * KaVector3d::YAxis), ToEigen(KaVector3d::ZAxis)), 1e-15);
    EXPECT_LT(MaxDiff(ToEigen(KaAffinMap3d::RotY(kPi / 2) * KaVector3d::ZAxis), ToEigen(KaVector3d::XAxis)), 1e-15);
    EXPECT_LT(MaxDiff(ToEigen(KaAffinMap3d::RotZ(kPi / 2) * KaVector3d::XAxis), ToEigen(KaVector3d::YAxis)), 1e-15);
}

TEST(KaAffinMap3d, RotationAnglesComeBackFromTheAxesMap)
{
    const struct {
        double a, b, c;
    } cases[] = {{0.3, -0.7, 1.9}, {-2.5, 1.2, -0.4}, {0.1, 0.0, 3.0}, {1.0, kPi / 2, 0.0}, {0.4, -kPi / 2, 0.0}};
    for (const auto& k : cases) {
        const Eigen::Matrix4d rotation = ToEigen(KaAffinMap3d::RotXYZ(k.a, k.b, k.c));
        KaAffinMap3d axes; // rows: the rotated axes
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col)
                axes[r][col] = 2.5 * rotation(col, r);
        }
        double ax = 0, ay = 0, az = 0;
        KaAffinMap3d::GetRotAngles(axes, ax, ay, az);
        EXPECT_NEAR(ax, NormAngle(k.a), 1e-6) << k.a << " " << k.b << " " << k.c;
        EXPECT_NEAR(ay, NormAngle(k.b), 1e-9);
        EXPECT_NEAR(az, NormAngle(k.c), 1e-9);
        for (double angle : {ax, ay, az}) {
            EXPECT_GE(angle, 0.0);
            EXPECT_LE(angle, 2 * kPi);
        }
    }
    // A reflected frame gives the angles of its rotation.
    KaAffinMap3d mirrored = KaAffinMap3d::RotZ(0.5);
    for (int c = 0; c < 3; ++c)
        mirrored[0][c] = -mirrored[0][c], mirrored[1][c] = -mirrored[1][c], mirrored[2][c] = -mirrored[2][c];
    double ax = 1, ay = 1, az = 1;
    KaAffinMap3d::GetRotAngles(mirrored, ax, ay, az);
    EXPECT_NEAR(ax, 0, 1e-12);
    EXPECT_NEAR(ay, 0, 1e-12);
    EXPECT_NEAR(az, 2 * kPi - 0.5, 1e-12);
}

TEST(KaAffinMap3d, ScaleMapAndCoordinateSystemReadTheColumns)
{
    KaAffinMap3d m = KaAffinMap3d::Translate(7, 8, 9) * KaAffinMap3d::RotXYZ(0.2, 0.4, 0.6)
                     * KaAffinMap3d::Scale(2, 3, 4);
    const KaAffinMap3d scale = KaAffinMap3d::GetScaleMap(m);
    EXPECT_LT(MaxDiff(ToEigen(scale), Eigen::Vector4d(2, 3, 4, 1).asDiagonal().toDenseMatrix()), 1e-14);

    KaPoint3d origin;
    origin[3] = 5;
    KaVector3d v1, v2, v3;
    v2[3] = 5;
    m.GetCoordSystem(origin, v1, v2, v3);
    EXPECT_EQ(Homogeneous(origin), Eigen::Vector4d(7, 8, 9, 5));
    EXPECT_EQ(ToEigen(v3), ToEigen(m).col(2).head<3>());
    EXPECT_EQ(v2[3], 5.0);
}

TEST(_MMatrix, RowsColumnsDeterminantsAndText)
{
    KaAffinMap3d m = KaAffinMap3d::RotXYZ(0.2, 0.4, 0.6) * KaAffinMap3d::Scale(2, 3, 4);
    m[0][3] = 1;
    m[1][3] = -2;
    const Eigen::Matrix4d e = ToEigen(m);
    for (int k = 0; k < 4; ++k) {
        Eigen::Matrix3d block;
        for (int r = 0, col = 0; col < 4; ++col) {
            if (col != k)
                block.col(r++) = e.col(col).head<3>();
        }
        EXPECT_NEAR(m.Sarrus(k), block.determinant(), 1e-12) << k;
    }
    KaPoint3d row;
    m.GetLine(1, row);
    EXPECT_EQ(Homogeneous(row), Eigen::Vector4d(e.row(1).transpose()));
    KaVector3d column;
    m.GetRow(3, column);
    EXPECT_EQ(Homogeneous(column), Eigen::Vector4d(1, -2, 0, 1));
    m.SetLine(2, KaPoint3d(5, 6, 7));
    m.SetRow(0, KaVector3d(8, 9, 10));
    EXPECT_EQ(ToEigen(m).row(2), Eigen::RowVector4d(10, 6, 7, 1));
    EXPECT_EQ(ToEigen(m).col(0), Eigen::Vector4d(8, 9, 10, 0));

    _MMatrix identity;
    identity.SetIdentity();
    identity[1][3] = -0.5;
    EXPECT_EQ(identity.AsString(), "[[ 1.00000  0.00000  0.00000  0.00000]\n"
                                   " [ 0.00000  1.00000  0.00000 -0.50000]\n"
                                   " [ 0.00000  0.00000  1.00000  0.00000]\n"
                                   " [ 0.00000  0.00000  0.00000  1.00000]]");
}

TEST(NormAngle, BringsAnglesIntoOneTurn)
{
    const double turn = 2 * kPi;
    const struct {
        double in, out;
    } cases[] = {{-0.1, turn - 0.1}, {turn, turn}, {7, 7 - turn}, {0, 0}, {-3 * turn - 1, turn - 1}, {20, 20 - 3 * turn}};
    for (const auto& c : cases)
        EXPECT_NEAR(NormAngle(c.in), c.out, 1e-12) << c.in;
    const double far = NormAngle(1e17);
    EXPECT_GE(far, 0.0);
    EXPECT_LE(far, turn);
}

TEST(MapEcsToWcs, FollowsTheArbitraryAxisRule)
{
    EXPECT_EQ(ToEigen(MapEcsToWcs(KaVector3d(0, 0, 1))), Eigen::Matrix4d::Identity());
    Eigen::Matrix4d down = Eigen::Matrix4d::Identity();
    down(0, 0) = -1;
    down(2, 2) = -1;
    EXPECT_LT(MaxDiff(ToEigen(MapEcsToWcs(KaVector3d(0, 0, -1))), down), 1e-15);

    // |x| exactly 1/64 already takes the z-axis rule: Ax = (-N.y, N.x, 0) normalised.
    KaVector3d ax, ay;
    ArbAxisAlg(KaVector3d(1.0 / 64, 0.001, 1), ax, ay);
    EXPECT_NEAR(ax.x(), -0.001 / std::hypot(0.001, 1.0 / 64), 1e-15);
    EXPECT_EQ(ax.z(), 0.0);
    ArbAxisAlg(KaVector3d(0.015, -0.015, 1), ax, ay);
    EXPECT_EQ(ax.y(), 0.0); // the y-axis rule: Ax = (N.z, 0, -N.x)

    // The axes of any normal form a right-handed system in which the normal is the z axis, so the inverse
    // map takes a plane through the origin to z = 0.
    RandomGeometry random(21);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d n = random.UnitVector() * random.Value(0.5, 3);
        const Eigen::Matrix4d m = ToEigen(MapEcsToWcs(ToVector(n)));
        EXPECT_EQ(Eigen::Vector3d(m.col(2).head<3>()), n);
        EXPECT_NEAR(m.col(0).head<3>().norm(), 1, 1e-14);
        EXPECT_NEAR(m.col(0).head<3>().dot(n), 0, 1e-14);
        EXPECT_LT(MaxDiff(m.col(0).head<3>().cross(m.col(1).head<3>()), n.normalized()), 1e-14);

        const Eigen::Vector3d inPlane = n.cross(random.Vector());
        KaAffinMap3d toPlane = MapEcsToWcs(ToVector(n));
        ASSERT_EQ(toPlane.Invert(), 0);
        const KaPoint3d local = toPlane * ToPoint(inPlane);
        EXPECT_NEAR(local.z(), 0, 1e-12);
        EXPECT_NEAR(std::hypot(local.x(), local.y()), inPlane.norm(), 1e-12);
    }
}

} // namespace
