#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using MatrixValues = std::vector<double>;

MatrixValues Elements(const KaMatrix& m)
{
    MatrixValues elements;
    for (std::int32_t r = 1; r <= m.GetZeilen(); ++r) {
        for (std::int32_t c = 1; c <= m.GetSpalten(); ++c)
            elements.push_back(m[r][c]);
    }
    return elements;
}

MatrixValues Elements(const KaVector& v)
{
    MatrixValues elements;
    for (std::int32_t i = 1; i <= v.GetSize(); ++i)
        elements.push_back(v[i]);
    return elements;
}

KaMatrix Make(std::int32_t rows, std::int32_t cols, const MatrixValues& values)
{
    return KaMatrix(values.data(), rows, cols);
}

TEST(KaMatrix, ElementsAreRowMajorAndNumberedFromOne)
{
    KaMatrix m = Make(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m.GetZeilen(), 2);
    EXPECT_EQ(m.GetSpalten(), 3);
    EXPECT_EQ(m.GetElem(2, 1), 4.0);
    EXPECT_EQ(m.GetElemZeroIndex(1, 0), 4.0);
    EXPECT_EQ(m[1][3], 3.0);
    EXPECT_EQ(m.SetElem(2, 3, 9), 9.0);
    m[1][2] = 7;
    EXPECT_EQ(Elements(m), (MatrixValues{1, 7, 3, 4, 5, 9}));

    const double values[] = {8, 9};
    EXPECT_EQ(&m.Set(values, 1, 2), &m);
    EXPECT_EQ(Elements(m), (MatrixValues{8, 9}));
    // Set from the matrix's own elements.
    KaMatrix big = Make(3, 6, MatrixValues(18, 2.5));
    big.Set(&big[1][1], 2, 2);
    EXPECT_EQ(Elements(big), (MatrixValues{2.5, 2.5, 2.5, 2.5}));
}

TEST(KaMatrix, LinesAreRowsAndRowsAreColumns)
{
    KaMatrix m = Make(2, 2, {1, 2, 3, 4});
    KaVector v(2);
    m.GetRow(2, &v);
    EXPECT_EQ(Elements(v), (MatrixValues{2, 4}));
    m.GetLine(2, &v);
    EXPECT_EQ(Elements(v), (MatrixValues{3, 4}));
    m.SetLine(1, KaVector(5, 6));
    m.SetRow(2, KaVector(7, 8));
    EXPECT_EQ(Elements(m), (MatrixValues{5, 7, 3, 8}));

    // Vectors of another length copy as many elements as both hold.
    KaVector three(9, 9, 9);
    m.GetLine(1, &three);
    EXPECT_EQ(Elements(three), (MatrixValues{5, 7, 9}));
    m.SetRow(1, KaVector(-1, -2, -3));
    EXPECT_EQ(Elements(m), (MatrixValues{-1, 7, -2, 8}));
    KaVector one(1);
    m.GetRow(2, &one);
    EXPECT_EQ(Elements(one), (MatrixValues{7}));
}

TEST(KaMatrix, RowOperations)
{
    KaMatrix m = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    m.SwapLines(1, 3);
    EXPECT_EQ(Elements(m), (MatrixValues{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    m.AddLines(2, 3, 2, 10.0);
    EXPECT_EQ(Elements(m), (MatrixValues{7, 8, 9, 4, 25, 36, 1, 2, 3}));
    m.AddLines(1, 3, 1, -1.0, 1);
    EXPECT_EQ(Elements(m), (MatrixValues{6, 8, 9, 4, 25, 36, 1, 2, 3}));
    m.MultLine(3, 1, 2.0, 2);
    EXPECT_EQ(Elements(m), (MatrixValues{6, 8, 9, 4, 25, 36, 2, 4, 3}));
    m.MultLine(3, 3, 0.5);
    EXPECT_EQ(Elements(m), (MatrixValues{6, 8, 9, 4, 25, 36, 2, 4, 1.5}));
}

TEST(KaMatrix, IdentityAndTranspose)
{
    KaMatrix m(3, 2);
    m.SetElem(1, 2, 5);
    m.SetIdent();
    EXPECT_EQ(Elements(m), (MatrixValues{1, 0, 0, 1, 0, 0}));

    struct Case {
        MatrixValues diagonal;
        bool ident;
    };
    const Case cases[] = {{{0, 0}, true}, {{1, 0}, true}, {{1, 1}, true}, {{1, 2}, false}, {{-1, 1}, false}};
    for (const Case& c : cases) {
        KaMatrix d(2, 2);
        d.SetElem(1, 1, c.diagonal[0]);
        d.SetElem(2, 2, c.diagonal[1]);
        EXPECT_EQ(d.IsIdent(), c.ident) << d.AsString();
    }
    KaMatrix off(2, 2);
    off.SetIdent();
    off.SetElem(2, 1, 1e-300);
    EXPECT_FALSE(off.IsIdent());

    const KaMatrix t = Make(2, 3, {1, 2, 3, 4, 5, 6}).Transpose();
    EXPECT_EQ(t.GetZeilen(), 3);
    EXPECT_EQ(t.GetSpalten(), 2);
    EXPECT_EQ(Elements(t), (MatrixValues{1, 4, 2, 5, 3, 6}));
}

TEST(KaMatrix, Arithmetic)
{
    const KaMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const KaMatrix b = Make(3, 2, {1, 0, 0, 1, 2, -1});
    const KaMatrix ab = a * b;
    EXPECT_EQ(ab.GetZeilen(), 2);
    EXPECT_EQ(ab.GetSpalten(), 2);
    EXPECT_EQ(Elements(ab), (MatrixValues{7, -1, 16, -1}));
    EXPECT_EQ(Elements(a * KaVector(1, 0, -1)), (MatrixValues{-2, -2}));
    // Columns beyond what a longer vector stores count as 0.
    KaMatrix six(6, 6);
    six.SetIdent();
    KaVector five(5);
    five[5] = 3;
    EXPECT_EQ(Elements(six * five), (MatrixValues{0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(Elements(a * 2.0), (MatrixValues{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(Elements(a / 2.0), (MatrixValues{0.5, 1, 1.5, 2, 2.5, 3}));
    EXPECT_EQ(Elements(a + a), (MatrixValues{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(Elements(a - a * 3.0), (MatrixValues{-2, -4, -6, -8, -10, -12}));

    KaMatrix c = a;
    c *= Make(3, 3, {0, 0, 1, 0, 1, 0, 1, 0, 0});
    EXPECT_EQ(Elements(c), (MatrixValues{3, 2, 1, 6, 5, 4}));
    c += a;
    c -= a * 2.0;
    c *= 4.0;
    c /= 2.0;
    EXPECT_EQ(Elements(c), (MatrixValues{4, 0, -4, 4, 0, -4}));
}

// Assignment keeps the target's size and copies in storage order; what the source does not store reads
// as 0.
TEST(KaMatrix, AssignmentKeepsTheSize)
{
    KaMatrix m(2, 2);
    m = Make(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(Elements(m), (MatrixValues{1, 2, 3, 4}));
    m = Make(1, 3, {5, 6, 7});
    EXPECT_EQ(Elements(m), (MatrixValues{5, 6, 7, 0}));

    KaMatrix big(5, 5);
    big = Make(3, 6, MatrixValues(18, 1.0));
    MatrixValues expected(25, 0.0);
    std::fill_n(expected.begin(), 18, 1.0);
    EXPECT_EQ(Elements(big), expected);
}

TEST(KaMatrix, OnlyMatricesAbove16ElementsUseTheHeap)
{
    KaMatrix inlineMatrix(4, 4);
    const double* builtIn = &inlineMatrix[1][1];
    const KaMatrix movedInline(std::move(inlineMatrix));
    EXPECT_NE(&movedInline[1][1], builtIn);

    KaMatrix heapMatrix(4, 5);
    heapMatrix[4][5] = 3;
    const double* heap = &heapMatrix[1][1];
    const KaMatrix movedHeap(std::move(heapMatrix));
    EXPECT_EQ(&movedHeap[1][1], heap);
    EXPECT_EQ(movedHeap[4][5], 3.0);
    EXPECT_EQ(heapMatrix.GetZeilen() * heapMatrix.GetSpalten(), 0);

    const KaMatrix copy(movedHeap);
    EXPECT_NE(&copy[1][1], heap);
    EXPECT_EQ(Elements(copy), Elements(movedHeap));
}

} // namespace
