#include "core/geometry/KaFrame3d.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

#include "tests/core/geometry/EigenOracle.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <numbers>

namespace {

TEST(KaVector3d, OperationsKeepTheWeightOfTheirKind)
{
    KaPoint3d p(1, 2, 3);
    p[3] = 7; // a point whose weight was spoilt
    KaVector3d v(4, 5, 6);
    v[3] = 7;
    const struct {
        const char* what;
        _MVector result;
        double w;
    } cases[] = {
        {"point + vector", p + v, 1},
        {"point - vector", p - v, 1},
        {"vector + point", v + p, 1},
        {"point - point", p - KaPoint3d(1, 1, 1), 0},
        {"vector + vector", v + v, 0},
        {"vector * scalar", v * 2.0, 0},
        {"scalar * vector", 2.0 * v, 0},
        {"vector / scalar", v / 2.0, 0},
        {"-vector", -v, 0},
        {"cross", v % KaVector3d::XAxis, 0},
        {"as vector", p.AsVector(), 0},
        {"as point", v.AsPoint(), 1},
        {"middle", p.MiddlePoint(KaPoint3d(3, 4, 5)), 1},
        {"normalized", Normalized(v), 0},
        {"affine combination", AffinCombination(p, KaPoint3d(3, 4, 5), 1, 3), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result[3], c.w) << c.what;
}

TEST(KaVector3d, ArithmeticAgreesWithEigen)
{
    RandomGeometry random(11);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d a = random.Vector();
        const Eigen::Vector3d b = random.Vector();
        const KaVector3d va = ToVector(a);
        const KaVector3d vb = ToVector(b);
        EXPECT_LT(MaxDiff(ToEigen(va % vb), a.cross(b)), 1e-12);
        KaVector3d inPlace = va;
        inPlace %= vb;
        EXPECT_LT(MaxDiff(ToEigen(inPlace), a.cross(b)), 1e-12);
        EXPECT_NEAR(va * vb, a.dot(b), 1e-12);
        EXPECT_NEAR(Norm(va), a.norm(), 1e-12);
        EXPECT_NEAR(Angle(va, vb), std::acos(a.dot(b) / (a.norm() * b.norm())), 1e-12);
        EXPECT_NEAR(ToPoint(a).Distance(ToPoint(b)), (a - b).norm(), 1e-12);
        EXPECT_NEAR(ToPoint(a).Distance2(ToPoint(b)), (a - b).squaredNorm(), 1e-10);
        EXPECT_LT(MaxDiff(ToEigen(AffinCombination(ToPoint(a), ToPoint(b), 1, 3)), (a + 3 * b) / 4), 1e-12);
    }
}

TEST(KaVector3d, AngleOfParallelVectorsIsZeroDespiteRounding)
{
    // The cosine of these two computes to just above 1.
    const KaVector3d v(-0.5, 0.9, 0.8);
    const KaVector3d w = v * 0.2;
    EXPECT_EQ(v.Angle(w), 0.0);
    EXPECT_EQ((-v).Angle(w), std::numbers::pi);
    EXPECT_FALSE(v.IsLinearIndependent(w, 1e-6));
}

TEST(KaVector3d, NormalizingANullVectorLeavesItNull)
{
    KaVector3d v;
    v.Normalize();
    EXPECT_EQ(v.Norm(), 0.0);
    EXPECT_FALSE(std::isnan(v.x()));
    EXPECT_EQ(Normalized(KaVector3d::Null).Norm(), 0.0);
    EXPECT_NEAR(Normalized(KaVector3d(3, 0, 4)).z(), 0.8, 1e-15);
}

TEST(KaVector3d, TolerancePredicates)
{
    const KaVector3d x = KaVector3d::XAxis;
    const struct {
        const char* what;
        bool result;
        bool expected;
    } cases[] = {
        {"opposite vectors are independent", x.IsLinearIndependent(-x, 1e-6), true},
        {"same direction is dependent", x.IsLinearIndependent(KaVector3d(2, 0, 0), 1e-6), false},
        {"a short vector is dependent", x.IsLinearIndependent(KaVector3d(0, 1e-7, 0), 1e-6), false},
        {"IsNull includes the bound", KaVector3d(0, 0, 0.5).IsNull(0.5), true},
        {"IsNormalized includes both bounds", KaVector3d(1.25, 0, 0).IsNormalized(0.25), true},
        {"IsNormalized beyond the bound", KaVector3d(1.3, 0, 0).IsNormalized(0.25), false},
        {"IsDegenerate is strict", KaVector3d(0.5, 0, 0).IsDegenerate(0.5), false},
        {"IsDegenerate below", KaVector3d(0.4, -0.4, 0.4).IsDegenerate(0.5), true},
        {"IsPerpendicular does not normalise", KaVector3d(10, 1, 0).IsPerpendicular(KaVector3d(0, 1, 0), 0.5),
         false},
        {"IsPerpendicular", KaVector3d(10, 0.01, 0).IsPerpendicular(KaVector3d(0, 1, 0), 0.5), true},
        {"IsSame is strict", KaPoint3d(1, 2, 3).IsSame(KaPoint3d(1.5, 2, 3), 0.5), false},
        {"IsSame", KaPoint3d(1, 2, 3).IsSame(KaPoint3d(1.25, 2.25, 2.75), 0.5), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(KaVector3d, InPlaceOperatorsChangeTheCoordinates)
{
    KaPoint3d p(1, 2, 3);
    p += KaVector3d(1, 1, 1);
    p -= KaVector3d(0, 0, 2);
    EXPECT_TRUE(p.IsSame(KaPoint3d(2, 3, 2), 1e-15));
    KaVector3d v(1, 2, 3);
    v += KaVector3d(1, 1, 1);
    v -= KaVector3d(0, 0, 2);
    v *= 3;
    v /= 2;
    EXPECT_EQ(v.AsPoint().Distance(KaPoint3d(3, 4.5, 3)), 0.0);
    EXPECT_EQ(KaVector3d(std::array<double, 3>{4, 5, 6}.data()).y(), 5.0);
}

TEST(KaFrame3d, FrameCoordinatesMapAsTheAffineMatrixDoes)
{
    RandomGeometry random(5);
    const Eigen::Vector3d o = random.Vector();
    const Eigen::Vector3d a = random.Vector(), b = random.Vector(), c = random.Vector();
    const KaFrame3d frame(ToPoint(o), ToVector(a), ToVector(b), ToVector(c));
    Eigen::Matrix3d axes;
    axes << a, b, c;
    const Eigen::Vector3d local(0.5, -2, 3);
    EXPECT_LT(MaxDiff(ToEigen(KaPoint3d(frame, 0.5, -2, 3)), o + axes * local), 1e-12);
    EXPECT_LT(MaxDiff(ToEigen(KaVector3d(frame, 0.5, -2, 3)), axes * local), 1e-12);
    EXPECT_EQ(KaPoint3d(frame, 0.5, -2, 3)[3], 1.0);

    const KaFrame3d standard;
    EXPECT_EQ(standard.Origin()[3], 1.0);
    EXPECT_EQ(ToEigen(standard.v1()), Eigen::Vector3d::UnitX());
    EXPECT_EQ(ToEigen(standard.v3()), Eigen::Vector3d::UnitZ());
}

TEST(_MVector, TextIsTheSameUnderAGermanLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::string point = KaPoint3d(1, -2, 3).AsString();
    const std::string vector = KaVector3d(0, 3, 4).AsString();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(point, "[ 1.00000 -2.00000  3.00000 1.00000] |3.7417|");
    EXPECT_EQ(vector, "[ 0.00000  3.00000  4.00000 0.00000] |5.0000|");
}

} // namespace
