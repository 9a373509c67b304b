#include "core/geometry/KaMatrix.h"

#include "core/geometry/KaVector.h"

#include <algorithm>
#include <cmath>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace matrix_solve {
namespace {

constexpr double kTiny = 1e-10;
// Share of its diagonal element below which a Cholesky radicand counts as 0.
constexpr double kSingularShare = 1e-12;

// The row j = step..n whose |A(j, step)| is largest relative to the sum of |A(j, step..n)| (the first on
// ties), or 0 when a row sum or the largest ratio is below kTiny.
std::int32_t FindPivot(const KaMatrix& A, std::int32_t step, std::int32_t n)
{
    std::int32_t pivot = 0;
    double best = -1.0;
    for (std::int32_t j = step; j <= n; ++j) {
        double sum = 0.0;
        for (std::int32_t k = step; k <= n; ++k)
            sum += std::fabs(A.GetElem(j, k));
        if (sum < kTiny)
            return 0;
        const double ratio = std::fabs(A.GetElem(j, step)) / sum;
        if (ratio > best) {
            best = ratio;
            pivot = j;
        }
    }
    return best < kTiny ? 0 : pivot;
}

// Subtracts multiples of row step from the rows j below it over the columns step..cols, then calls
// rowDone(j, multiplier).
template <class RowDone>
void EliminateBelow(KaMatrix& A, std::int32_t step, std::int32_t n, RowDone rowDone)
{
    const std::int32_t cols = A.GetSpalten();
    for (std::int32_t j = step + 1; j <= n; ++j) {
        const double factor = A.GetElem(j, step) / A.GetElem(step, step);
        for (std::int32_t k = step; k <= cols; ++k)
            A[j][k] -= factor * A.GetElem(step, k);
        rowDone(j, factor);
    }
}

double Sarrus3(const double m[9])
{
    return m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[2] * m[4] * m[6]
           - m[0] * m[5] * m[7] - m[1] * m[3] * m[8];
}

} // namespace
} // namespace matrix_solve

int GaussLoeserRelMax(KaMatrix& A, KaMatrix& B)
{
    const std::int32_t n = A.GetZeilen();
    if (n < 1)
        return 0;
    const std::int32_t m = B.GetSpalten();
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t pivot = matrix_solve::FindPivot(A, i, n);
        if (pivot == 0)
            return 1;
        if (pivot != i) {
            A.SwapLines(i, pivot);
            B.SwapLines(i, pivot);
        }
        matrix_solve::EliminateBelow(A, i, n, [&](std::int32_t j, double factor) {
            for (std::int32_t k = 1; k <= m; ++k)
                B[j][k] -= factor * B.GetElem(i, k);
            A.SetElem(j, i, factor);
        });
    }
    if (std::fabs(A.GetElem(n, n)) < matrix_solve::kTiny)
        return 1;
    DreieckLoeserOben(A, B);
    return 0;
}

int DreieckLoeserOben(const KaMatrix& U, KaMatrix& B)
{
    const std::int32_t n = U.GetZeilen();
    for (std::int32_t r = 1; r <= n; ++r) {
        if (U.GetElem(r, r) == 0.0)
            return 1;
    }
    const std::int32_t m = B.GetSpalten();
    for (std::int32_t r = n; r >= 1; --r) {
        for (std::int32_t j = 1; j <= m; ++j) {
            double sum = B.GetElem(r, j);
            for (std::int32_t k = r + 1; k <= n; ++k)
                sum -= U.GetElem(r, k) * B.GetElem(k, j);
            B.SetElem(r, j, sum / U.GetElem(r, r));
        }
    }
    return 0;
}

double Det(const KaMatrix& matrix)
{
    const std::int32_t n = matrix.GetZeilen();
    if (n < 1)
        return 1.0;
    KaMatrix A(matrix);
    double det = 1.0;
    for (std::int32_t c = 1; c < n; ++c) {
        const std::int32_t pivot = matrix_solve::FindPivot(A, c, n);
        if (pivot == 0)
            return 0.0;
        if (pivot != c) {
            A.SwapLines(c, pivot);
            det = -det;
        }
        det *= A.GetElem(c, c);
        matrix_solve::EliminateBelow(A, c, n, [](std::int32_t, double) {});
    }
    const double last = A.GetElem(n, n);
    return std::fabs(last) < matrix_solve::kTiny ? 0.0 : det * last;
}

double KaMatrix::Sarrus() const
{
    double m[9];
    for (std::int32_t i = 0; i < 9; ++i)
        m[i] = Stored(i);
    return matrix_solve::Sarrus3(m);
}

KaVector KaMatrix::Cramer(const KaVector& b, int* status) const
{
    double m[9];
    for (std::int32_t i = 0; i < 9; ++i)
        m[i] = Stored(i);
    const double d = matrix_solve::Sarrus3(m);
    if (status)
        *status = d == 0.0 ? 1 : 0;
    if (d == 0.0)
        return KaVector(0.0, 0.0, 0.0);
    double solution[3];
    for (std::int32_t k = 0; k < 3; ++k) {
        double replaced[9];
        std::copy_n(m, 9, replaced);
        for (std::int32_t r = 0; r < 3; ++r)
            replaced[3 * r + k] = b.At(r + 1);
        solution[k] = matrix_solve::Sarrus3(replaced) / d;
    }
    return KaVector(solution[0], solution[1], solution[2]);
}

KaMatrix& KaMatrix::Invert(int* status)
{
    KaMatrix work(*this);
    SetIdent();
    const int result = ::GaussLoeserRelMax(work, *this);
    if (status)
        *status = result;
    return *this;
}

void KaMatrix::CalcNGLAN(const KaVector& v)
{
    const std::int32_t m = v.GetSize();
    for (std::int32_t i = 1; i <= m; ++i) {
        for (std::int32_t k = 1; k <= m; ++k)
            (*this)[i][k] += v[i] * v[k];
    }
}

double KaMatrix::Cholesky(KaVector* x, int* status)
{
    KaMatrix& M = *this;
    const std::int32_t n = (m_cols - 1) / 2;
    if (status)
        *status = 1;
    for (std::int32_t a = 1; a <= n; ++a) {
        double g = M[a][a];
        for (std::int32_t k = 1; k < a; ++k)
            g -= M[k][a] * M[k][a];
        // g / N(a, a) is the squared sine of the angle between column a of the observations and the
        // columns before it; what is left below kSingularShare is rounding.
        if (!(g > matrix_solve::kSingularShare * M[a][a]) || g <= 0.0)
            return 0.0;
        M[a][a] = std::sqrt(g);
        for (std::int32_t i = a + 1; i <= 2 * n + 1; ++i) {
            double sum = M[a][i];
            for (std::int32_t k = 1; k < a; ++k)
                sum -= M[k][a] * M[k][i];
            M[a][i] = sum / M[a][a];
        }
    }
    if (status)
        *status = 0;
    if (x) {
        const std::int32_t unknowns = std::min(n, x->GetSize());
        for (std::int32_t j = 1; j <= unknowns; ++j) {
            double sum = 0.0;
            for (std::int32_t k = 1; k <= n; ++k)
                sum += M[k][n + 1 + j] * M[k][n + 1];
            (*x)[j] = sum;
        }
    }
    double s = 0.0;
    for (std::int32_t k = 1; k <= n; ++k)
        s += M[k][n + 1] * M[k][n + 1];
    const double r = M[n + 1][n + 1] - s;
    if (r > 0.0) {
        M[n + 1][n + 1] = s / r;
        return r;
    }
    return 0.0;
}
