/*
 * Checks the plane geometry primitives: vectors, points, matrices, lines, the two bounding boxes
 * and faces. Results that come out exact in binary are compared with EXPECT_EQ, and those that
 * pass through trigonometry or division with a small tolerance. Matrices are also compared with
 * Eigen, for which two converters copy them element by element in either direction. The box tests
 * run one body for the floating-point and the integer box, and a further test covers their empty
 * values and limits. Much of the rest pins down edge cases: zero lengths, borders, singular
 * matrices and the tolerances of equality.
 */
#include "core/geometry/Ka2dSelftest.h"
#include "core/geometry/KaBoundingBox2d.h"
#include "core/geometry/KaFace2d.h"
#include "core/geometry/KaFace2dContainer.h"
#include "core/geometry/KaIntBoundingBox2d.h"
#include "core/geometry/KaLine2d.h"
#include "core/geometry/KaMatrix2d.h"
#include "core/geometry/KaPoint2d.h"
#include "core/geometry/KaVector2d.h"
#include "core/points/KaPointList.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>

namespace {

constexpr double kPrimitivePi = std::numbers::pi;

// Goes through (row, column) access on both sides, so the result does not depend on how either
// library stores its elements.
Eigen::Matrix3d Primitive2dToEigen(const KaMatrix2d& m)
{
    Eigen::Matrix3d e;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            e(r, c) = m(r, c);
    }
    return e;
}

// The reverse of Primitive2dToEigen. All nine elements are overwritten, so nothing of the default
// matrix remains.
KaMatrix2d FromEigen(const Eigen::Matrix3d& e)
{
    KaMatrix2d m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m(r, c) = e(r, c);
    }
    return m;
}

// The tolerance is absolute and suits the small coordinates used here. Both checks are non-fatal,
// so a failure in x does not hide one in y.
void ExpectPoint2d(const KaPoint2d& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-12) << what;
    EXPECT_NEAR(p.y, y, 1e-12) << what;
}

TEST(KaVector2d, LengthsAnglesAndProducts)
{
    // A 3-4-5 triangle keeps the lengths exact. With (2, -1) the dot product is 3*2 + 4*(-1) = 2
    // and the cross product 3*(-1) - 4*2 = -11.
    const KaVector2d v(3, 4);
    EXPECT_EQ(v.length(), 5);
    EXPECT_EQ(v.lengthSqrd(), 25);
    EXPECT_EQ(v.dotProduct(KaVector2d(2, -1)), 2);
    EXPECT_EQ(v.crossProduct(KaVector2d(2, -1)), -11);
    // The perpendicular is the vector turned a quarter to the left: (3, 4) becomes (-4, 3), not
    // (4, -3).
    EXPECT_EQ(v.perpVector().x, -4);
    EXPECT_EQ(v.perpVector().y, 3);
    // Directions below the x axis have negative angles, so the third quadrant gives -135 degrees
    // and not 225.
    EXPECT_NEAR(KaVector2d(-1, -1).angle(), -3 * kPrimitivePi / 4, 1e-15);
    EXPECT_NEAR(KaVector2d(1, 0).angleTo(KaVector2d(-1, 1)), 3 * kPrimitivePi / 4, 1e-15);
    // The constructor with a single number takes an angle and gives its direction, here cos(pi/3)
    // = 0.5 in x.
    EXPECT_NEAR(KaVector2d(kPrimitivePi / 3).x, 0.5, 1e-15);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 4);
    EXPECT_EQ((v / 2).x, 1.5);
    EXPECT_EQ((-v).y, -4);

    // The cosine of these (anti)parallel pairs rounds beyond ±1.
    const KaVector2d a(0.3, 0.7), b(2.1, 4.8999999999999995);
    // An acos of a value beyond ±1 would be NaN, which compares unequal to everything and would
    // fail here. The results have to be exactly 0 and pi.
    EXPECT_EQ(a.angleTo(b), 0);
    EXPECT_EQ(a.angleTo(-b), kPrimitivePi);
    // A zero vector has no direction, and NaN is the expected answer. It needs isnan, since NaN is
    // not even equal to itself.
    EXPECT_TRUE(std::isnan(a.angleTo(KaVector2d())));

    // Equal within 1e-5 of distance.
    EXPECT_TRUE(KaVector2d(1, 1) == KaVector2d(1 + 6e-6, 1 + 6e-6));
    // The distance counts, not each coordinate: 8e-6 in both gives about 1.13e-5, which is too
    // far, while 6e-6 in both gives about 8.5e-6.
    EXPECT_TRUE(KaVector2d(1, 1) != KaVector2d(1 + 8e-6, 1 + 8e-6));
    // A distance equal to the given tolerance still counts as equal.
    EXPECT_TRUE(KaVector2d(1, 1).isEqualTo(KaVector2d(1.5, 1), 0.5));
}

TEST(KaVector2d, ToleranceTestsCompareTheMagnitudesOfTheProducts)
{
    // As a is (1, 0) throughout, the cross product is simply b.y and the dot product b.x, so each
    // row can be read against the tolerance 0.1 directly.
    const struct {
        KaVector2d a, b;
        bool parallel, perpendicular;
    } cases[] = {
        {{1, 0}, {-1, 0}, true, false},       // cross 0, dot -1
        {{1, 0}, {1, 0}, true, false},        // dot 1
        {{1, 0}, {0, -1}, false, true},       // cross -1, dot 0
        {{1, 0}, {0, 1}, false, true},        // cross 1
        {{1, 0}, {-3, -2}, false, false},     // cross -2, dot -3
        {{1, 0}, {-1, -0.05}, true, false},   // cross -0.05
        {{1, 0}, {-0.05, 1}, false, true},    // dot -0.05
        {{1, 0}, {0.1, 1}, false, false},     // a product equal to the tolerance is not below it
        {{1, 0}, {-0.1, -1}, false, false},   // nor is one of that magnitude below zero
    };
    // The sign must not matter. Without taking the magnitude, a cross product of -1 would be below
    // 0.1 and make two perpendicular vectors parallel.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.isParallelTo(c.b, 0.1), c.parallel) << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, 0.1), c.perpendicular) << c.b.x << "," << c.b.y;
    }
    EXPECT_TRUE(KaVector2d(0.6, 0.8).isUnitLength(1e-12));
    // The length is sqrt(0.36 + 0.6561), about 1.008, and so misses 1 by more than the tolerance
    // of 0.001.
    EXPECT_FALSE(KaVector2d(0.6, 0.81).isUnitLength(1e-3));
    // A length at the tolerance itself counts as zero, unlike the products in the parallel and
    // perpendicular tests, which must be below theirs.
    EXPECT_TRUE(KaVector2d(1e-7, 0).isZeroLength(1e-7));
    EXPECT_FALSE(KaVector2d(2e-7, 0).isZeroLength(1e-7));
}

TEST(KaVector2d, NormalisingRotatingAndMirroring)
{
    // Normalising a zero vector must leave it at zero. Dividing by its length would put NaN into
    // the coordinates.
    KaVector2d zero;
    EXPECT_EQ(zero.normal().x, 0);
    EXPECT_EQ(zero.normalize().y, 0);
    EXPECT_TRUE(std::isfinite(zero.x));
    KaVector2d v(3, 4);
    EXPECT_NEAR(v.normal().x, 0.6, 1e-15);
    EXPECT_NEAR(v.normalize().length(), 1, 1e-15);
    EXPECT_EQ(KaVector2d(1, -2).negate().y, 2);

    KaVector2d turned(2, 0);
    // Positive angles turn counter-clockwise. In double precision cos(pi/2) is not quite zero, so
    // x needs a tolerance.
    turned.rotateBy(kPrimitivePi / 2);
    EXPECT_NEAR(turned.x, 0, 1e-15);
    EXPECT_NEAR(turned.y, 2, 1e-15);
    // As complex numbers: (1 + 2i)(3 + 4i) = -5 + 10i, v not normalised.
    KaVector2d product(1, 2);
    product.rotateBy(KaVector2d(3, 4));
    EXPECT_EQ(product.x, -5);
    EXPECT_EQ(product.y, 10);

    KaVector2d mirrored(1, 1);
    mirrored.mirror(KaLine2d(0, 0, 2, 0));
    EXPECT_EQ(mirrored.y, -1);
    // set() returns the vector, so the mirrored value is first put back to (1, 1) and the calls
    // can be chained.
    mirrored.set(1, 1).mirror(KaLine2d(0, 0, 5e-6, 0));
    EXPECT_EQ(mirrored.y, 1) << "a line shorter than 1e-5 mirrors nothing";
    // The diagonal exchanges the coordinates, so (3, 0) goes to (0, 3).
    mirrored.set(3, 0).mirror(KaLine2d(0, 0, 1, 1));
    EXPECT_NEAR(mirrored.x, 0, 1e-15);
    EXPECT_NEAR(mirrored.y, 3, 1e-15);

    // Matrices act on vectors by their linear part only.
    KaVector2d moved(1, 0);
    // A quarter turn about (5, 5) carries the translation (10, 0). If it were applied, x would be
    // 10 and not 0.
    moved.transformBy(KaMatrix2d::rotation(kPrimitivePi / 2, KaPoint2d(5, 5)));
    EXPECT_NEAR(moved.x, 0, 1e-15);
    EXPECT_NEAR(moved.y, 1, 1e-15);
    // With the translation (7, 8) applied, x would be 8.
    EXPECT_EQ(KaVector2d().setToProduct(KaMatrix2d::translation(KaVector2d(7, 8)), KaVector2d(1, 2)).x, 1);
    EXPECT_EQ(KaVector2d().setToSum(KaVector2d(1, 2), KaVector2d(3, 4)).y, 6);
    EXPECT_EQ(KaVector2d().setToProduct(KaVector2d(1, 2), 3).y, 6);

    // Negative values tell a floor from a cast to int: the cast cuts -0.5 to 0, while the floor is
    // -1. Whole numbers stay as they are.
    for (const auto& [x, floor] : {std::pair{2.7, 2}, {-0.5, -1}, {-3.0, -3}, {0.0, 0}}) {
        EXPECT_EQ(KaVector2d(x, 0).getXfloor(), floor) << x;
        EXPECT_EQ(KaVector2d(0, x).getYfloor(), floor) << x;
    }
    EXPECT_EQ(KaVector2d::kXAxis.x, 1);
    EXPECT_EQ(KaVector2d::kYAxis.y, 1);
    EXPECT_EQ(KaVector2d::kIdentity.length(), 0);
}

TEST(KaPoint2d, DistancesAndMaps)
{
    // The points are 3 apart in x and 4 in y, so the distance is exactly 5.
    const KaPoint2d p(1, 2), q(4, 6);
    EXPECT_EQ(p.distanceTo(q), 5);
    EXPECT_EQ(p.distanceToSq(q), 25);
    const KaVector2d d = q - p;
    EXPECT_EQ(d.x, 3);
    ExpectPoint2d(p + d, 4, 6, "point plus vector");
    ExpectPoint2d(q - d, 1, 2, "point minus vector");
    ExpectPoint2d(p * 3, 3, 6, "scaled");
    ExpectPoint2d(q / 2, 2, 3, "divided");
    // Points compare with a tolerance too: 7e-6 apart is equal, 2e-5 is not.
    EXPECT_TRUE(p == KaPoint2d(1 + 7e-6, 2));
    EXPECT_FALSE(p == KaPoint2d(1 + 2e-5, 2));
    EXPECT_EQ(p[1], 2);

    // The offset from the centre is (1, 0). It turns to (0, 1), and adding the centre gives (1,
    // 2).
    ExpectPoint2d(KaPoint2d(2, 1).rotateBy(kPrimitivePi / 2, KaPoint2d(1, 1)), 1, 2, "about a centre");
    ExpectPoint2d(KaPoint2d(2, 1).rotateBy(kPrimitivePi, KaPoint2d::kOrigin), -2, -1, "about the origin");
    // The offset (2, 2) from the centre doubles to (4, 4), which ends at (5, 5).
    ExpectPoint2d(KaPoint2d(3, 3).scaleBy(2, KaPoint2d(1, 1)), 5, 5, "scaled about a centre");
    ExpectPoint2d(KaPoint2d(1, 1).mirror(KaLine2d(0, 2, 5, 2)), 1, 3, "mirrored");
    ExpectPoint2d(KaPoint2d().setToSum(p, d), 4, 6, "sum");
    // Points take the translation.
    ExpectPoint2d(KaPoint2d(1, 0).transformBy(KaMatrix2d::rotation(kPrimitivePi / 2, KaPoint2d(5, 5))), 10, 1, "transformed");
    ExpectPoint2d(KaPoint2d().setToProduct(KaMatrix2d::translation(KaVector2d(7, 8)), p), 8, 10, "product");
}

TEST(KaMatrix2d, AgreesWithEigen)
{
    // The fixed seed repeats the same engine sequence on each run, so a failure can be reproduced.
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> value(-5, 5);
    for (int i = 0; i < 20; ++i) {
        // The loops fill the upper two rows only. The last row stays (0, 0, 1) from the identity,
        // which makes a and b affine maps.
        Eigen::Matrix3d a = Eigen::Matrix3d::Identity(), b = Eigen::Matrix3d::Identity();
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                a(r, c) = value(engine);
                b(r, c) = value(engine);
            }
        }
        const KaMatrix2d ma = FromEigen(a), mb = FromEigen(b);
        EXPECT_TRUE(Primitive2dToEigen(ma * mb).isApprox(a * b, 1e-14));
        // preMultBy() puts its argument on the left, giving b * a. The other forms give a * b. The
        // in-place operations work on copies, since ma is needed again further down.
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d(ma).preMultBy(mb)).isApprox(b * a, 1e-14));
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d(ma).postMultBy(mb)).isApprox(a * b, 1e-14));
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d(ma) *= mb).isApprox(a * b, 1e-14));
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d().setToProduct(ma, mb)).isApprox(a * b, 1e-14));
        EXPECT_NEAR(ma.det(), a.determinant(), 1e-12);
        // The relative tolerance is wider here than for the products, because a random matrix
        // close to singular magnifies rounding errors in its inverse.
        EXPECT_TRUE(Primitive2dToEigen(ma.inverse()).isApprox(a.inverse(), 1e-10));
        // Transposing moves elements without any arithmetic, so no deviation is allowed.
        EXPECT_TRUE(Primitive2dToEigen(ma.transpose()).isApprox(a.transpose(), 0));

        const double angle = value(engine);
        const KaPoint2d centre(value(engine), value(engine));
        const Eigen::Vector2d c(centre.x, centre.y);
        // Read from right to left: move the centre to the origin, turn, and move it back. The
        // scaling and the point mirroring below are built the same way.
        const Eigen::Affine2d rotation = Eigen::Translation2d(c) * Eigen::Rotation2Dd(angle) * Eigen::Translation2d(-c);
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d::rotation(angle, centre)).isApprox(rotation.matrix(), 1e-12));
        // The random angle is used again as a scale factor, so negative factors are tried as well.
        const Eigen::Affine2d scaling = Eigen::Translation2d(c) * Eigen::Scaling(angle) * Eigen::Translation2d(-c);
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d::scaling(angle, centre)).isApprox(scaling.matrix(), 1e-12));
        // Mirroring at a point is scaling by -1 about it.
        EXPECT_TRUE(Primitive2dToEigen(KaMatrix2d::mirroring(centre)).isApprox(
            (Eigen::Translation2d(c) * Eigen::Scaling(-1.0) * Eigen::Translation2d(-c)).matrix(), 1e-12));
    }
    KaMatrix2d singular;
    // Clearing one diagonal element of the identity makes the determinant 0.
    singular(0, 0) = 0;
    EXPECT_TRUE(singular.isSingular());
    // The returned matrix alone does not tell that the inversion failed, so code that depends on
    // it has to ask isSingular().
    EXPECT_TRUE(singular.inverse().isEqualTo(singular, 0)) << "a singular matrix stays as it is";
    EXPECT_FALSE(KaMatrix2d().isSingular());
    // Equality of matrices is tolerant as well: a shift of 5e-6 is ignored and one of 2e-5 is not.
    EXPECT_TRUE(KaMatrix2d() == KaMatrix2d::translation(KaVector2d(5e-6, 0)));
    EXPECT_TRUE(KaMatrix2d() != KaMatrix2d::translation(KaVector2d(2e-5, 0)));
    EXPECT_EQ(KaMatrix2d()(2, 2), 1);
    EXPECT_EQ(KaMatrix2d()(0, 1), 0);
}

TEST(KaMatrix2d, MirroringAndCoordinateSystems)
{
    // Mirroring about a line keeps the line's points and takes every point to the other side.
    const KaLine2d line(1, 0, 3, 2);
    const KaMatrix2d mirror = KaMatrix2d::mirroring(line);
    // The middle point (2, 1) lies on the line and is its own image. The others lie off it.
    for (const KaPoint2d& p : {KaPoint2d(0, 5), KaPoint2d(2, 1), KaPoint2d(-4, 1.5)}) {
        const KaPoint2d image = KaPoint2d(p).transformBy(mirror);
        // The matrix and KaPoint2d::mirror() have to agree, so a change to either one shows here.
        ExpectPoint2d(image, KaPoint2d(p).mirror(line).x, KaPoint2d(p).mirror(line).y, "as the point's mirror");
        // Mirroring moves a point at right angles to the line, so its distance along the line
        // stays the same.
        EXPECT_NEAR(line.DistanceFromP1(image), line.DistanceFromP1(p), 1e-12);
    }
    // A line whose ends coincide has no direction, and mirroring about it gives the identity.
    EXPECT_TRUE(KaMatrix2d::mirroring(KaLine2d(1, 1, 1, 1)).isEqualTo(KaMatrix2d(), 0));
    double scale = 0, angle = 0;
    bool isMirror = false;
    ASSERT_TRUE(mirror.isConformal(scale, angle, isMirror));
    EXPECT_TRUE(isMirror);
    EXPECT_NEAR(scale, 1, 1e-15);

    // isMirror still holds true from the call above, so the false expected below shows that
    // isConformal() writes it on success. The same variables are passed on again for the stretched
    // matrix.
    const KaMatrix2d similarity = KaMatrix2d::rotation(0.5) * KaMatrix2d::scaling(3);
    ASSERT_TRUE(similarity.isConformal(scale, angle, isMirror));
    EXPECT_NEAR(scale, 3, 1e-14);
    EXPECT_NEAR(angle, 0.5, 1e-14);
    EXPECT_FALSE(isMirror);
    EXPECT_NEAR(similarity.scale(), 3, 1e-14);

    // The axes (2, 0) and (0, 1) are at right angles but differ in length: scaled-orthogonal, yet
    // neither uniformly scaled nor conformal. scale() gives 2 for it.
    KaMatrix2d stretched;
    stretched(0, 0) = 2;
    EXPECT_TRUE(stretched.isScaledOrtho());
    EXPECT_FALSE(stretched.isUniScaledOrtho());
    EXPECT_FALSE(stretched.isConformal(scale, angle, isMirror));
    EXPECT_EQ(stretched.scale(), 2);
    KaMatrix2d sheared;
    // The axes become (1, 0) and (0.5, 1). Their dot product is 0.5, so they are no longer at
    // right angles.
    sheared(0, 1) = 0.5;
    EXPECT_FALSE(sheared.isScaledOrtho());

    // A coordinate system maps the unit axes onto its own; aligning maps coordinates between two.
    const KaPoint2d o1(1, 2), o2(-3, 4);
    const KaVector2d a0(0, 2), a1(-2, 0), b0(1, 1), b1(-1, 1);
    KaMatrix2d system;
    system.setCoordSystem(o1, a0, a1);
    KaPoint2d origin;
    KaVector2d e0, e1;
    system.getCoordSystem(origin, e0, e1);
    ExpectPoint2d(origin, 1, 2, "origin");
    EXPECT_EQ(e1.x, -2);
    EXPECT_EQ(system.translation().y, 2);
    const KaMatrix2d align = KaMatrix2d::alignCoordSys(o1, a0, a1, o2, b0, b1);
    // A point with coordinates (u, v) in the first system must land on the same (u, v) in the
    // second. For (0.5, -3) that takes (7, 3) to (0.5, 1.5), and (0, 0) takes one origin to the
    // other.
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.5, -3.0}}) {
        const KaPoint2d from = o1 + a0 * u + a1 * v;
        const KaPoint2d to = o2 + b0 * u + b1 * v;
        ExpectPoint2d(KaPoint2d(from).transformBy(align), to.x, to.y, "aligned");
    }
    KaMatrix2d translated;
    // setTranslation() must leave the rotation part alone, which the check of element (1, 0)
    // against sin(1) confirms.
    translated.setToRotation(1).setTranslation(KaVector2d(4, 5));
    EXPECT_EQ(translated.translation().x, 4);
    EXPECT_NEAR(translated(1, 0), std::sin(1), 1e-15);
    EXPECT_TRUE(KaMatrix2d(translated).transposeIt().transpose().isEqualTo(translated, 0));
    EXPECT_TRUE(KaMatrix2d(translated).setToIdentity().isEqualTo(KaMatrix2d(), 0));
}

TEST(KaLine2d, IntersectionAndDistanceAlong)
{
    // The lines count as endless: in the second row they meet at (5, 0), although a ends at x = 1
    // and b starts at y = 3. Where nothing is found, x and y of the row are not used.
    const struct {
        const char* what;
        KaLine2d a, b;
        bool found;
        double x, y;
    } cases[] = {
        {"diagonals", {0, 0, 10, 10}, {0, 10, 10, 0}, true, 5, 5},
        {"beyond the ends", {0, 0, 1, 0}, {5, 3, 5, 4}, true, 5, 0},
        {"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, false, 0, 0},
        {"same line", {0, 0, 1, 1}, {2, 2, 3, 3}, false, 0, 0},
        {"a point", {3, 3, 3, 3}, {0, 1, 10, 1}, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The start value (-7, -7) shows whether a failed intersection leaves the caller's point
        // untouched.
        KaPoint2d point(-7, -7);
        EXPECT_EQ(c.a.interSect(c.b, point), c.found) << c.what;
        if (c.found)
            ExpectPoint2d(point, c.x, c.y, c.what);
        else
            ExpectPoint2d(point, -7, -7, c.what);
    }

    // The direction is (0.6, 0.8) and the left normal (-0.8, 0.6). The offset (-4, 3) below is
    // therefore 0 along the line and 5 across it, and (4, -3) is 5 to the right.
    const KaLine2d line(1, 1, 4, 5);
    EXPECT_EQ(line.length(), 5);
    double across = 0;
    EXPECT_NEAR(line.DistanceFromP1(KaPoint2d(4, 5), &across), 5, 1e-15);
    EXPECT_NEAR(across, 0, 1e-15);
    EXPECT_NEAR(line.DistanceFromP1(1 - 4, 1 + 3, &across), 0, 1e-15);
    EXPECT_NEAR(across, 5, 1e-15) << "positive on the left";
    EXPECT_NEAR(line.DistanceFromP1(1 + 0.6 + 4, 1 + 0.8 - 3, &across), 1, 1e-14);
    EXPECT_NEAR(across, -5, 1e-14);
    // The distance is signed, so a point behind the start gives a negative value. The pointer for
    // the distance across may be left out.
    EXPECT_NEAR(line.DistanceFromP1(-2, -3), -5, 1e-15);
    // A line without length has no direction to measure along, and the result is 0.
    EXPECT_EQ(KaLine2d(2, 2, 2, 2).DistanceFromP1(KaPoint2d(5, 5)), 0);

    KaLine2d edited;
    edited.setStart(KaPoint2d(1, 2));
    edited.setEnd(KaPoint2d(3, 4));
    EXPECT_EQ(edited[0].y, 2);
    EXPECT_EQ(edited[1].x, 3);
    EXPECT_EQ(edited[7].x, 3) << "every index but 0 is the end";
}

// The fixture is empty and serves to carry the box type. Each type in BoxTypes gets its own run of
// the typed test.
template <class Box>
class BoundingBox2d : public ::testing::Test {};
using BoxTypes = ::testing::Types<KaBoundingBox2d, KaIntBoundingBox2d>;
TYPED_TEST_SUITE(BoundingBox2d, BoxTypes);

// The body runs for the integer box too, so its coordinates are whole numbers.
TYPED_TEST(BoundingBox2d, LimitsSizesAndOverlap)
{
    using Box = TypeParam;
    // The corners may come in any order, and each axis is sorted by itself: here x is exchanged
    // and y is not.
    const Box sorted(5, 1, 2, 4);
    EXPECT_EQ(sorted.Xmin(), 2);
    EXPECT_EQ(sorted.Ymin(), 1);
    EXPECT_EQ(sorted.Xmax(), 5);
    EXPECT_EQ(sorted.Ymax(), 4);
    EXPECT_EQ(sorted.GetWidth(), 3);
    EXPECT_EQ(sorted.GetYSize(), 3);

    Box box;
    EXPECT_FALSE(box.IsValid());
    EXPECT_LT(box.GetXSize(), 0) << "an empty box has a negative size";
    // An empty box overlaps nothing, not even a large box or a point on an inclusive test.
    EXPECT_FALSE(box.Overlap(Box(-100, -100, 100, 100), true));
    EXPECT_FALSE(box.Overlap(0, 0, true));
    // The first point sets all four limits. The box is then valid although its width and height
    // are 0.
    box.Update(3, 3);
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.Xmin(), 3);
    EXPECT_EQ(box.Ymax(), 3);
    EXPECT_EQ(box.GetHeight(), 0);
    box.Update(-1, 7);
    EXPECT_EQ(box.Xmin(), -1);
    EXPECT_EQ(box.Ymax(), 7);
    EXPECT_EQ(box.GetXSize(), 4);

    Box adjusted(0, 0, 10, 10);
    // The arguments are added to the limits in the order x min, x max, y min, y max. The
    // constructor takes its numbers in another order, x and y of one corner and then of the other.
    adjusted.Adjust(1, 2, 3, 4);
    EXPECT_EQ(adjusted.Xmin(), 1);
    EXPECT_EQ(adjusted.Xmax(), 12);
    EXPECT_EQ(adjusted.Ymin(), 3);
    EXPECT_EQ(adjusted.Ymax(), 14);

    const Box unit(0, 0, 1, 1);
    // The flag decides whether a shared border counts as overlap. It makes no difference for boxes
    // that share an area or lie apart.
    const struct {
        const char* what;
        Box other;
        bool inclusive, exclusive;
    } cases[] = {
        {"touching side", {1, 0, 2, 1}, true, false},
        {"touching corner", {1, 1, 2, 2}, true, false},
        {"overlapping", {0, 0, 2, 2}, true, true},
        {"inside", {0, 0, 1, 1}, true, true},
        {"apart in y", {0, 2, 1, 3}, false, false},
        {"apart in x", {-3, 0, -1, 1}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unit.Overlap(c.other, true), c.inclusive) << c.what;
        EXPECT_EQ(c.other.Overlap(unit, true), c.inclusive) << c.what;
        EXPECT_EQ(unit.Overlap(c.other, false), c.exclusive) << c.what;
    }
    // The point (1, 2) is on the upper border, so it is inside on the inclusive test alone.
    EXPECT_TRUE(Box(0, 0, 2, 2).Overlap(1, 2, true));
    EXPECT_FALSE(Box(0, 0, 2, 2).Overlap(1, 2, false));
    EXPECT_TRUE(Box(0, 0, 2, 2).Overlap(1, 1, false));

    Box copy;
    copy = sorted;
    EXPECT_EQ(copy.Xmax(), 5);
}

TEST(BoundingBox2d, EmptyValuesAndIntegerLimits)
{
    KaBoundingBox2d box(1, 2, 3, 4);
    box.Init();
    // The limits start at the wrong ends, so that any ordinary coordinate replaces both. The lower
    // end is -DBL_MAX, since DBL_MIN is a small positive number.
    EXPECT_EQ(box.Xmin(), DBL_MAX);
    EXPECT_EQ(box.Xmax(), -DBL_MAX);
    EXPECT_TRUE(KaBoundingBox2d(0.5, 0.5, 0.5, 0.5).Overlap(0.5, 0.5, true));

    KaIntBoundingBox2d pixels(1, 2, 3, 4);
    pixels.Reset();
    EXPECT_EQ(pixels.Xmin(), INT_MAX);
    EXPECT_EQ(pixels.Ymax(), INT_MIN);
    // Sizes and adjustments stop at the ends of int32 instead of overflowing.
    EXPECT_EQ(pixels.GetXSize(), INT_MIN);
    // Wrapping around would turn the minimum INT_MAX + 1 into INT_MIN and the maximum INT_MIN - 1
    // into INT_MAX, and the empty box would become valid.
    pixels.Adjust(1, -1, 1, -1);
    EXPECT_FALSE(pixels.IsValid());
    // The true width is 4294967295, which does not fit and is held at INT_MAX.
    EXPECT_EQ(KaIntBoundingBox2d(INT_MIN, 0, INT_MAX, 1).GetWidth(), INT_MAX);
}

TEST(KaFace2d, InsideTestsOfTrianglesAndQuadrilaterals)
{
    const KaFace2d triangle(KaVector2d(0, 0), KaVector2d(2, 0), KaVector2d(2, 2));
    const KaFace2d square(KaVector2d(0, 0), KaVector2d(2, 0), KaVector2d(2, 2), KaVector2d(0, 2));
    // A concave quadrilateral: its triangles (a, b, c) and (c, d, a).
    const KaFace2d dart(KaVector2d(0, 0), KaVector2d(4, 2), KaVector2d(0, 4), KaVector2d(1, 2));
    // Borders belong to a face: (2, 0) is a corner and (1, 1) lies on the slanted side. The dart
    // counts the area of both its triangles, so (0.5, 2) is inside through (a, b, c), although the
    // outline turns in to x = 1 there.
    const struct {
        const KaFace2d* face;
        KaPoint2d p;
        bool inside;
    } cases[] = {
        {&triangle, {2, 0}, true}, {&triangle, {1, 1}, true}, {&triangle, {0, 2}, false},
        {&triangle, {1.5, 0.5}, true}, {&triangle, {1, 1.0001}, false}, {&triangle, {2.0001, 1}, false},
        {&square, {0, 2}, true}, {&square, {1, 1.9}, true}, {&square, {2, 2.0001}, false},
        {&dart, {2, 2}, true}, {&dart, {0.5, 2}, true}, {&dart, {3, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.face->isInside(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(KaFace2d().isInside(KaPoint2d(0, 0))) << "a face that is not set";

    // A triangle made from a quadrilateral keeps the fourth corner but is a triangle.
    KaFace2d reused(square);
    reused.set(KaVector2d(0, 0), KaVector2d(2, 0), KaVector2d(2, 2));
    // The point lies in the half of the square that the triangle does not cover, so it would be
    // inside if the fourth corner still took part.
    EXPECT_FALSE(reused.isInside(KaPoint2d(0.5, 1.5)));
    KaFace2d assigned;
    // Assignment has to carry over that the face has four corners, or this point would be outside.
    assigned = square;
    EXPECT_TRUE(assigned.isInside(KaPoint2d(0.5, 1.5)));
}

TEST(KaFace2dContainer, FacesFromPointLists)
{
    // The points get a z of 9, which must have no influence on the faces.
    auto list = [](std::initializer_list<KaPoint2d> points) {
        KaPointList result;
        for (const KaPoint2d& p : points)
            result.Add(KaPoint(0, p.x, p.y, 9));
        return result;
    };
    KaFace2dContainer faces;
    EXPECT_FALSE(faces.isInside(KaPoint2d(0, 0)));
    // A face takes three or four points, and other counts are refused. Both refused lists lie
    // around or across the origin, so the check at (0, 0) would notice one that was added after
    // all.
    EXPECT_FALSE(faces.AddFace(list({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {0, 20}})));
    EXPECT_FALSE(faces.AddFace(list({{-10, -10}, {10, -10}})));
    EXPECT_FALSE(faces.isInside(KaPoint2d(0, 0))) << "nothing was added";

    EXPECT_TRUE(faces.AddFace(list({{0, 0}, {2, 0}, {2, 2}})));
    EXPECT_TRUE(faces.AddFace(list({{10, 10}, {12, 10}, {12, 12}, {10, 12}})));
    EXPECT_TRUE(faces.isInside(KaPoint2d(1.5, 1)));
    // A KaPoint is tested by x and y alone: its z of 50 is far from the faces' 9. The point is a
    // corner of the second face, found although the first does not contain it.
    EXPECT_TRUE(faces.isInside(KaPoint(3, 10, 12, 50)));
    EXPECT_FALSE(faces.isInside(KaPoint2d(5, 5)));
    EXPECT_FALSE(faces.isInside(KaPoint2d(0, 2))) << "the triangle is not closed by a fourth corner (0, 0)";

    // The faces pass through a copy and then an assignment before they are tested.
    const KaFace2dContainer copy(faces);
    KaFace2dContainer assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.isInside(KaPoint2d(11, 11)));
    // The self-test is run without looking at its output.
    Ka2d_DbgPrintfSelftest();
}

} // namespace
