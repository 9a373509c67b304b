// The solvers against Eigen as an independent oracle, and their reports of singular systems.

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace matrix_solve_test {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

constexpr double kRelative = 1e-9;

KaMatrix FromEigen(const MatrixXd& e)
{
    KaMatrix m(static_cast<std::int32_t>(e.rows()), static_cast<std::int32_t>(e.cols()));
    for (Eigen::Index r = 0; r < e.rows(); ++r) {
        for (Eigen::Index c = 0; c < e.cols(); ++c)
            m.SetElem(static_cast<std::int32_t>(r + 1), static_cast<std::int32_t>(c + 1), e(r, c));
    }
    return m;
}

MatrixXd ToEigen(const KaMatrix& m)
{
    MatrixXd e(m.GetZeilen(), m.GetSpalten());
    for (Eigen::Index r = 0; r < e.rows(); ++r) {
        for (Eigen::Index c = 0; c < e.cols(); ++c)
            e(r, c) = m.GetElem(static_cast<std::int32_t>(r + 1), static_cast<std::int32_t>(c + 1));
    }
    return e;
}

VectorXd ToEigen(const KaVector& v)
{
    VectorXd e(v.GetSize());
    for (Eigen::Index i = 0; i < e.size(); ++i)
        e(i) = v[static_cast<std::int32_t>(i + 1)];
    return e;
}

double RelativeError(const MatrixXd& got, const MatrixXd& expected)
{
    return (got - expected).norm() / expected.norm();
}

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}

    MatrixXd Matrix(Eigen::Index rows, Eigen::Index cols)
    {
        MatrixXd m(rows, cols);
        for (Eigen::Index i = 0; i < m.size(); ++i)
            m(i) = m_uniform(m_engine);
        return m;
    }

    // Q1 · diag(1 ... 10, random signs) · Q2 with random orthogonal Q1, Q2: condition number at most 10,
    // and rows that need pivoting.
    MatrixXd WellConditioned(Eigen::Index n)
    {
        const MatrixXd q1 = Matrix(n, n).householderQr().householderQ();
        const MatrixXd q2 = Matrix(n, n).householderQr().householderQ();
        VectorXd diagonal(n);
        for (Eigen::Index i = 0; i < n; ++i)
            diagonal(i) = (1.0 + 9.0 * std::fabs(m_uniform(m_engine))) * (m_uniform(m_engine) < 0 ? -1.0 : 1.0);
        return q1 * diagonal.asDiagonal() * q2;
    }

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_uniform{-1.0, 1.0};
};

const std::vector<Eigen::Index> kSizes = {1, 2, 3, 4, 5, 7, 12};

TEST(KaMatrixSolvers, AgreeWithEigenOnWellConditionedSystems)
{
    Random random(20240501);
    for (const Eigen::Index n : kSizes) {
        for (int round = 0; round < 20; ++round) {
            const MatrixXd a = random.WellConditioned(n);
            const MatrixXd b = random.Matrix(n, 1 + round % 3);
            const Eigen::FullPivLU<MatrixXd> lu(a);
            SCOPED_TRACE(testing::Message() << "n " << n << ", round " << round);

            KaMatrix A = FromEigen(a);
            KaMatrix B = FromEigen(b);
            ASSERT_EQ(GaussLoeserRelMax(A, B), 0);
            EXPECT_LT(RelativeError(ToEigen(B), lu.solve(b)), kRelative);

            KaMatrix member = FromEigen(a);
            KaMatrix memberB = FromEigen(b);
            ASSERT_EQ(member.GaussLoeserRelMax(memberB), 0);
            EXPECT_EQ(ToEigen(memberB), ToEigen(B));

            KaMatrix inverse = FromEigen(a);
            int status = -1;
            EXPECT_EQ(&inverse.Invert(&status), &inverse);
            EXPECT_EQ(status, 0);
            EXPECT_LT(RelativeError(ToEigen(inverse), lu.inverse()), kRelative);

            const KaMatrix original = FromEigen(a);
            EXPECT_NEAR(Det(original), lu.determinant(), kRelative * std::fabs(lu.determinant()));
            EXPECT_EQ(original.Det(), Det(original));
            EXPECT_EQ(ToEigen(original), a) << "Det works on a copy";
        }
    }
}

TEST(KaMatrixSolvers, BackSubstitutionReadsOnlyTheUpperTriangle)
{
    Random random(7);
    for (const Eigen::Index n : kSizes) {
        MatrixXd u = random.Matrix(n, n);
        for (Eigen::Index i = 0; i < n; ++i)
            u(i, i) = (2.0 + u(i, i)) * (i % 2 ? -1.0 : 1.0);
        const MatrixXd b = random.Matrix(n, 2);
        const MatrixXd expected = u.triangularView<Eigen::Upper>().solve(b);

        MatrixXd garbage = u;
        garbage.triangularView<Eigen::StrictlyLower>().setConstant(1e300);
        const KaMatrix U = FromEigen(garbage);
        KaMatrix B = FromEigen(b);
        EXPECT_EQ(DreieckLoeserOben(U, B), 0);
        EXPECT_LT(RelativeError(ToEigen(B), expected), kRelative) << n;
        KaMatrix memberB = FromEigen(b);
        EXPECT_EQ(U.DreieckLoeserOben(memberB), 0);
        EXPECT_EQ(ToEigen(memberB), ToEigen(B));
    }

    // A zero on the diagonal is reported and B stays as it was.
    const double values[] = {1, 2, 0, 0};
    const KaMatrix singular(values, 2, 2);
    const double right[] = {3, 4};
    KaMatrix B(right, 2, 1);
    EXPECT_EQ(DreieckLoeserOben(singular, B), 1);
    EXPECT_EQ(B.GetElem(1, 1), 3.0);
    EXPECT_EQ(B.GetElem(2, 1), 4.0);
}

TEST(KaMatrixSolvers, CramerAgreesWithEigen)
{
    Random random(3);
    for (int round = 0; round < 50; ++round) {
        const MatrixXd a = random.WellConditioned(3);
        const VectorXd b = random.Matrix(3, 1);
        int status = -1;
        const KaVector x = FromEigen(a).Cramer(KaVector(b(0), b(1), b(2)), &status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(x.GetSize(), 3);
        EXPECT_LT(RelativeError(ToEigen(x), a.fullPivLu().solve(b)), kRelative) << round;
        EXPECT_NEAR(FromEigen(a).Sarrus(), a.determinant(), kRelative * std::fabs(a.determinant()));
    }

    // A zero determinant gives the zero vector, not infinities.
    const double values[] = {1, 2, 3, 2, 4, 6, 0, 1, 1};
    int status = -1;
    const KaVector x = KaMatrix(values, 3, 3).Cramer(KaVector(1, 2, 3), &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(x, KaVector(0, 0, 0));
}

// The augmented matrix of Cholesky for u unknowns: (u + 1) x (2u + 1), identity in columns u + 2 ...
KaMatrix Augmented(std::int32_t unknowns)
{
    KaMatrix m(unknowns + 1, 2 * unknowns + 1);
    for (std::int32_t i = 1; i <= unknowns; ++i)
        m.SetElem(i, unknowns + 1 + i, 1.0);
    return m;
}

KaVector Observation(const VectorXd& coefficients, double observed)
{
    const auto u = static_cast<std::int32_t>(coefficients.size());
    KaVector v(u + 1);
    for (std::int32_t i = 1; i <= u; ++i)
        v[i] = coefficients(i - 1);
    v[u + 1] = observed;
    return v;
}

TEST(KaMatrixSolvers, CholeskyFitsLikeEigen)
{
    Random random(11);
    for (const Eigen::Index u : {1, 2, 3, 6, 10}) {
        const auto unknowns = static_cast<std::int32_t>(u);
        const Eigen::Index count = 3 * u + 5;
        const MatrixXd design = random.Matrix(count, u);
        const VectorXd truth = random.Matrix(u, 1) * 10.0;
        const VectorXd observed = design * truth + random.Matrix(count, 1) * 0.1;

        KaMatrix m = Augmented(unknowns);
        for (Eigen::Index k = 0; k < count; ++k)
            m.CalcNGLAN(Observation(design.row(k).transpose(), observed(k)));
        KaVector x(unknowns);
        const double r = m.Cholesky(&x);

        const MatrixXd normal = design.transpose() * design;
        const VectorXd expected = normal.llt().solve(design.transpose() * observed);
        const double residuals = (observed - design * expected).squaredNorm();
        EXPECT_LT(RelativeError(ToEigen(x), expected), kRelative) << u;
        EXPECT_NEAR(r, residuals, kRelative * residuals) << u;
        const double s = observed.squaredNorm() - residuals;
        EXPECT_NEAR(m.GetElem(unknowns + 1, unknowns + 1), s / residuals, 1e-7 * s / residuals) << u;
    }
}

TEST(KaMatrixSolvers, CholeskyReportsWhatItCannotSolve)
{
    // A negative radicand (n = 1) leaves x as it was.
    const double negative[] = {-1, 0, 1, 0, 0, 0};
    KaMatrix m(negative, 2, 3);
    KaVector x(7, 8);
    EXPECT_EQ(m.Cholesky(&x), 0.0);
    EXPECT_EQ(x, KaVector(7, 8));

    // Two equal coefficient columns: the second radicand is exactly 0.
    KaMatrix singular = Augmented(2);
    singular.CalcNGLAN(KaVector(1, 1, 2));
    EXPECT_EQ(singular.Cholesky(&x), 0.0);
    EXPECT_EQ(x, KaVector(7, 8));

    // An indefinite matrix.
    const double indefinite[] = {1, 2, 0, 1, 0, 2, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    KaMatrix m2(indefinite, 3, 5);
    EXPECT_EQ(m2.Cholesky(&x), 0.0);
    EXPECT_EQ(x, KaVector(7, 8));

    // An exact fit has no residual: the result is 0, and x is filled all the same.
    KaMatrix exact = Augmented(1);
    exact.CalcNGLAN(KaVector(1, 3));
    KaVector one(1);
    EXPECT_EQ(exact.Cholesky(&one), 0.0);
    EXPECT_EQ(one[1], 3.0);
}

TEST(KaMatrixSolvers, CholeskyStatusTellsASingularSystemFromAnExactFit)
{
    // Coefficient columns (1, 1, 1) and (1, 1, 1 + d): the angle between them is about 0.8·d, so the
    // second radicand is about 0.2·d² of its diagonal element.
    const struct {
        const char* what;
        double d;
        int status;
    } cases[] = {
        {"independent columns", 1e-3, 0},
        {"nearly dependent columns", 3e-7, 1},
        {"dependent columns", 0, 1},
    };
    for (const auto& c : cases) {
        KaMatrix m = Augmented(2);
        m.CalcNGLAN(KaVector(1, 1, 2));
        m.CalcNGLAN(KaVector(1, 1, 2));
        m.CalcNGLAN(KaVector(1, 1 + c.d, 2 + 3 * c.d));
        KaVector x(7, 8);
        int status = -1;
        m.Cholesky(&x, &status);
        EXPECT_EQ(status, c.status) << c.what;
        if (c.status == 0) {
            EXPECT_NEAR(x[1], -1, 1e-9) << c.what;
            EXPECT_NEAR(x[2], 3, 1e-9) << c.what;
        } else {
            EXPECT_EQ(x, KaVector(7, 8)) << c.what;
        }
    }

    // An exact fit is solved: status 0 although the result is 0.
    KaMatrix exact = Augmented(1);
    exact.CalcNGLAN(KaVector(2, 3));
    KaVector one(1);
    int status = -1;
    EXPECT_EQ(exact.Cholesky(&one, &status), 0.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(one[1], 1.5);
}

TEST(KaMatrixSolvers, GaussPivotsByTheRatioToTheRowSum)
{
    // [[0, 1], [1, 0]] · x = (2, 3): the rows swap.
    const double swap[] = {0, 1, 1, 0};
    KaMatrix A(swap, 2, 2);
    const double right[] = {2, 3};
    KaMatrix B(right, 2, 1);
    EXPECT_EQ(GaussLoeserRelMax(A, B), 0);
    EXPECT_EQ(B.GetElem(1, 1), 3.0);
    EXPECT_EQ(B.GetElem(2, 1), 2.0);
    EXPECT_EQ(Det(KaMatrix(swap, 2, 2)), -1.0);

    // Row 2 of [[2, 100], [1, 1]] has the larger ratio (0.5 against 2/102), though its element is the
    // smaller: it becomes the pivot row, and the multiplier 2 is stored below it.
    const double ratio[] = {2, 100, 1, 1};
    KaMatrix R(ratio, 2, 2);
    KaMatrix RB(right, 2, 1);
    EXPECT_EQ(GaussLoeserRelMax(R, RB), 0);
    EXPECT_EQ(R.GetElem(1, 1), 1.0);
    EXPECT_EQ(R.GetElem(2, 1), 2.0);
    const double x2 = -4.0 / 98.0;
    EXPECT_NEAR(RB.GetElem(2, 1), x2, 1e-15);
    EXPECT_NEAR(RB.GetElem(1, 1), 3.0 - x2, 1e-15);
}

TEST(KaMatrixSolvers, SingularAndNearlySingularSystemsAreReported)
{
    struct Case {
        const char* name;
        std::int32_t n;
        std::vector<double> a;
    };
    const Case cases[] = {
        {"dependent rows", 2, {1, 2, 2, 4}},
        {"pivot below 1e-10", 2, {1, 1, 1, 1 + 1e-12}},
        {"zero row", 3, {1, 2, 3, 0, 0, 0, 4, 5, 6}},
        {"zero column", 3, {0, 2, 3, 0, 5, 1, 0, 1, 6}},
        {"rank 2 of 3", 3, {1, 2, 3, 4, 5, 6, 5, 7, 9}},
        {"pivot ratio below 1e-10", 3, {1, 1, 1, 1, 1 + 1e-13, 5, 1, 1, 7}},
        {"tiny scale", 1, {5e-11}},
        {"rank 5 of 6", 6, {}},
    };
    Random random(5);
    for (Case c : cases) {
        if (c.a.empty()) {
            MatrixXd a = random.WellConditioned(c.n);
            a.row(5) = a.row(0) * 2.0 - a.row(3);
            c.a.assign(a.data(), a.data() + a.size());
        }
        const KaMatrix original(c.a.data(), c.n, c.n);
        const MatrixXd e = ToEigen(original);
        EXPECT_LT(e.jacobiSvd().singularValues().tail(1)(0), 1e-9) << c.name << ": the oracle sees it singular";

        KaMatrix A(original);
        KaMatrix B(c.n, 1);
        EXPECT_EQ(GaussLoeserRelMax(A, B), 1) << c.name;
        KaMatrix inverse(original);
        int status = 0;
        inverse.Invert(&status);
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(Det(original), 0.0) << c.name;
    }
}

} // namespace
} // namespace matrix_solve_test
