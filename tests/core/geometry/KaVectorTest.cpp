#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"
#include "core/points/KaPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace vector_test {
namespace {

std::vector<double> Elements(const KaVector& v)
{
    std::vector<double> elements;
    for (std::int32_t i = 1; i <= v.GetSize(); ++i)
        elements.push_back(v[i]);
    return elements;
}

using VectorValues = std::vector<double>;

TEST(KaVector, PointsBecomeVectorsByType)
{
    const KaPoint point(9, 2, 3, 4);
    EXPECT_EQ(Elements(KaVector(point, KaVectorXY0)), (VectorValues{2, 3, 0}));
    EXPECT_EQ(Elements(KaVector(point, KaVectorXY1)), (VectorValues{2, 3, 1}));
    EXPECT_EQ(Elements(KaVector(point, KaVectorXYZ)), (VectorValues{2, 3, 4}));
    EXPECT_EQ(Elements(KaVector(point, KaVectorXYZ0)), (VectorValues{2, 3, 4, 0}));
    EXPECT_EQ(Elements(KaVector(point, static_cast<eKaVectorType>(7))), (VectorValues{2, 3, 4, 0}));
    EXPECT_EQ(Elements(point.GetAsVector()), (VectorValues{2, 3, 4}));

    const KaPoint back = KaVector(5, 6, 7, 8).GetAsKaPoint();
    EXPECT_EQ(back.GetId(), 0u);
    EXPECT_EQ(back.GetControlFlags(), 0);
    EXPECT_EQ(back, KaPoint(0, 5, 6, 7));
    EXPECT_EQ(KaVector(5, 6).GetAsKaPoint(), KaPoint(0, 5, 6, 0));
}

TEST(KaVector, ChangeTypeSwitchesBetweenThreeAndFourElements)
{
    struct Case {
        VectorValues from;
        eKaVectorType type;
        VectorValues expected;
    };
    const Case cases[] = {
        {{2, 3, 4}, KaVectorXYZ0, {2, 3, 4, 1}},
        {{2, 3, 4, 1}, KaVectorXY0, {2, 3, 0}},
        {{2, 3, 4, 1}, KaVectorXY1, {2, 3, 1}},
        {{2, 3, 4, 1}, KaVectorXYZ, {2, 3, 4}},
        {{2, 3, 4, 1}, KaVectorXYZ0, {2, 3, 4, 1}},
        {{2, 3, 4}, KaVectorXY0, {2, 3, 4}},
        {{2, 3}, KaVectorXYZ0, {2, 3}},
    };
    for (const Case& c : cases) {
        KaVector v(static_cast<std::int32_t>(c.from.size()));
        for (std::size_t i = 0; i < c.from.size(); ++i)
            v[static_cast<std::int32_t>(i + 1)] = c.from[i];
        v.ChangeType(c.type);
        EXPECT_EQ(Elements(v), c.expected) << c.type;
    }
}

// The two- and three-value constructors leave (…, 0, 1) in the built-in slots beyond the length, and
// copies keep them: a 4 x 4 matrix then maps a 3-element vector as a point, translation included.
TEST(KaVector, SpareSlotsMakeShortVectorsHomogeneousPoints)
{
    KaMatrix move(4, 4);
    move.SetIdent();
    move.SetElem(1, 4, 10);
    move.SetElem(2, 4, 20);
    move.SetElem(3, 4, 30);

    const KaVector point(1, 2, 3);
    EXPECT_EQ(Elements(move * point), (VectorValues{11, 22, 33, 1}));
    const KaVector copy(point);
    EXPECT_EQ(Elements(move * copy), (VectorValues{11, 22, 33, 1}));
    KaVector temporary(point);
    const KaVector moved(std::move(temporary));
    EXPECT_EQ(Elements(move * moved), (VectorValues{11, 22, 33, 1}));
    EXPECT_EQ(Elements(move * (point + KaVector(1, 1, 1))), (VectorValues{12, 23, 34, 1}));
    EXPECT_EQ(Elements(move * KaVector(1, 2)), (VectorValues{11, 22, 30, 1}));

    // A vector made by its length holds zeros there: a direction, not moved.
    KaVector direction(3);
    direction[1] = 1;
    EXPECT_EQ(Elements(move * direction), (VectorValues{1, 0, 0, 0}));

    // The cross product of two 2D vectors is their z component.
    EXPECT_EQ(Elements(KaVector(1, 0) % KaVector(0, 2)), (VectorValues{0, 0, 2}));
}

TEST(KaVector, ArithmeticRunsOverThisVectorsLength)
{
    const KaVector a(1, 2, 3);
    const KaVector b(4, -5, 6);
    EXPECT_EQ(Elements(a + b), (VectorValues{5, -3, 9}));
    EXPECT_EQ(Elements(a - b), (VectorValues{-3, 7, -3}));
    EXPECT_EQ(Elements(a * 2.0), (VectorValues{2, 4, 6}));
    EXPECT_EQ(Elements(b / 4.0), (VectorValues{1, -1.25, 1.5}));
    EXPECT_EQ(a * b, 12.0);
    EXPECT_EQ(Elements(a % b), (VectorValues{27, 6, -13}));
    EXPECT_EQ(Elements(KaVector::kXaxis3D % KaVector::kYaxis3D), Elements(KaVector::kZaxis3D));

    // The dot product sums over the right operand's length.
    EXPECT_EQ(KaVector(1, 2, 3) * KaVector(1, 1), 3.0);
    EXPECT_EQ(KaVector(1, 1) * KaVector(1, 2, 3), 3.0);
    // + and - keep this vector's length; the other vector's missing elements count as 0.
    KaVector five(5);
    for (std::int32_t i = 1; i <= 5; ++i)
        five[i] = i;
    EXPECT_EQ(Elements(five + KaVector(10, 10)), (VectorValues{11, 12, 3, 5, 5}));
    EXPECT_EQ(Elements(KaVector(1, 1) + five), (VectorValues{2, 3}));

    KaVector c(a);
    c += b;
    c -= a;
    c *= 4.0;
    c /= 4.0;
    EXPECT_EQ(c, b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(KaVector(1, 2) == KaVector(1, 2, 0));
    EXPECT_EQ(KaVector(3, 4).Abs(), 5.0);
}

TEST(KaVector, NormalizeLeavesTheZeroVectorAlone)
{
    KaVector v(3, 0, 4);
    v.Normalize();
    EXPECT_NEAR(v[1], 0.6, 1e-15);
    EXPECT_EQ(v[2], 0.0);
    EXPECT_NEAR(v[3], 0.8, 1e-15);
    EXPECT_TRUE(v.IsNormalized(1e-12));
    EXPECT_FALSE(KaVector(1.1, 0).IsNormalized(0.05));
    EXPECT_TRUE(KaVector(1.1, 0).IsNormalized(0.1 + 1e-12));

    KaVector zero(3);
    zero.Normalize();
    EXPECT_EQ(Elements(zero), (VectorValues{0, 0, 0}));
    KaVector cleared(1, 2, 3);
    cleared.Clear();
    EXPECT_EQ(Elements(cleared), (VectorValues{0, 0, 0}));
}

// Assignment keeps the target's length; what the source does not store reads as 0, so a longer target
// never reads past the source.
TEST(KaVector, AssignmentKeepsTheLength)
{
    KaVector four(4);
    four = KaVector(1, 2, 3);
    EXPECT_EQ(Elements(four), (VectorValues{1, 2, 3, 1}));

    KaVector two(2);
    two = KaVector(1, 2, 3);
    EXPECT_EQ(Elements(two), (VectorValues{1, 2}));

    KaVector six(6);
    KaVector five(5);
    for (std::int32_t i = 1; i <= 5; ++i)
        five[i] = i;
    six = five;
    EXPECT_EQ(Elements(six), (VectorValues{1, 2, 3, 4, 5, 0}));
    six = KaVector(7, 8);
    EXPECT_EQ(Elements(six), (VectorValues{7, 8, 0, 1, 0, 0}));
}

// Up to four elements live in the vector itself; a move then copies them, while a longer vector hands
// its heap array over.
TEST(KaVector, OnlyLongVectorsUseTheHeap)
{
    KaVector four(4);
    const double* builtIn = &four[1];
    const KaVector movedFour(std::move(four));
    EXPECT_NE(&movedFour[1], builtIn);

    KaVector five(5);
    five[5] = 42;
    const double* heap = &five[1];
    const KaVector movedFive(std::move(five));
    EXPECT_EQ(&movedFive[1], heap);
    EXPECT_EQ(movedFive[5], 42.0);
    EXPECT_EQ(five.GetSize(), 0);

    const KaVector copy(movedFive);
    EXPECT_NE(&copy[1], heap);
    EXPECT_EQ(copy, movedFive);
}

TEST(KaVector, ConstantAxes)
{
    EXPECT_EQ(Elements(KaVector::kXaxis2D), (VectorValues{1, 0}));
    EXPECT_EQ(Elements(KaVector::kYaxis2D), (VectorValues{0, 1}));
    EXPECT_EQ(Elements(KaVector::kXaxis3D), (VectorValues{1, 0, 0}));
    EXPECT_EQ(Elements(KaVector::kYaxis3D), (VectorValues{0, 1, 0}));
    EXPECT_EQ(Elements(KaVector::kZaxis3D), (VectorValues{0, 0, 1}));
}

TEST(CalcArbitaryAlg, FollowsTheDxfRule)
{
    struct Case {
        KaVector normal;
        VectorValues x;
        VectorValues y;
    };
    const double r = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {KaVector(0, 0, 1), {1, 0, 0}, {0, 1, 0}},
        {KaVector(0, 0, -1), {-1, 0, 0}, {0, 1, 0}},
        {KaVector(1, 0, 0), {0, 1, 0}, {0, 0, 1}},
        {KaVector(0, r, r), {-1, 0, 0}, {0, -r, r}},
    };
    for (const Case& c : cases) {
        KaVector x(3);
        KaVector y(3);
        EXPECT_TRUE(CalcArbitaryAlg(&x, &y, c.normal));
        for (std::int32_t i = 1; i <= 3; ++i) {
            EXPECT_NEAR(x[i], c.x[i - 1], 1e-15) << c.normal.AsString();
            EXPECT_NEAR(y[i], c.y[i - 1], 1e-15) << c.normal.AsString();
        }
    }

    // Just below 1/64 both components still take the (0, 1, 0) branch: x stays in the xz-plane.
    KaVector x(3);
    KaVector y(3);
    CalcArbitaryAlg(&x, &y, KaVector(0.01, 0, 1).Normalize());
    EXPECT_EQ(x[2], 0.0);
    EXPECT_GT(x[1], 0.99);
    // At 1/64 the (0, 0, 1) branch gives an x axis in the xy-plane.
    CalcArbitaryAlg(&x, &y, KaVector(1.0 / 64, 0, 1));
    EXPECT_EQ(x[3], 0.0);
    EXPECT_NEAR(x[2], 1.0, 1e-15);
}

} // namespace
} // namespace vector_test
