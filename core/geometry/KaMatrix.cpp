#include "core/geometry/KaMatrix.h"

#include "core/geometry/KaVector.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

KaMatrix::KaMatrix(std::int32_t rows, std::int32_t cols)
    : m_elements(m_builtIn)
{
    Resize(rows, cols);
}

KaMatrix::KaMatrix(const KaMatrix& other)
    : m_elements(m_builtIn)
{
    Set(other.m_elements, other.m_rows, other.m_cols);
}

KaMatrix::KaMatrix(KaMatrix&& other) noexcept
    : m_elements(m_builtIn)
    , m_rows(other.m_rows)
    , m_cols(other.m_cols)
{
    std::copy_n(other.m_builtIn, kBuiltIn, m_builtIn);
    if (other.m_heap) {
        m_heap = std::move(other.m_heap);
        m_elements = m_heap.get();
        other.m_elements = other.m_builtIn;
        other.m_rows = other.m_cols = 0;
    }
}

KaMatrix::KaMatrix(const double* values, std::int32_t rows, std::int32_t cols)
    : m_elements(m_builtIn)
{
    Set(values, rows, cols);
}

KaMatrix::~KaMatrix() = default;

KaMatrix& KaMatrix::operator=(const KaMatrix& other)
{
    if (this != &other) {
        for (std::int32_t i = 0; i < Count(); ++i)
            m_elements[i] = other.Stored(i);
    }
    return *this;
}

KaMatrix& KaMatrix::Set(const double* values, std::int32_t rows, std::int32_t cols)
{
    const std::less_equal<const double*> notAfter;
    if (notAfter(m_elements, values) && !notAfter(m_elements + std::max(Count(), kBuiltIn), values)) {
        // The values are this matrix's own elements, which the new storage replaces.
        const std::vector<double> copy(values, values + std::max(rows * cols, 0));
        return Set(copy.data(), rows, cols);
    }
    Resize(rows, cols);
    std::copy_n(values, Count(), m_elements);
    return *this;
}

void KaMatrix::Resize(std::int32_t rows, std::int32_t cols)
{
    m_rows = std::max(rows, 0);
    m_cols = std::max(cols, 0);
    std::fill_n(m_builtIn, kBuiltIn, 0.0);
    if (Count() > kBuiltIn) {
        m_heap = std::make_unique<double[]>(static_cast<std::size_t>(Count()));
        m_elements = m_heap.get();
    } else {
        m_heap.reset();
        m_elements = m_builtIn;
    }
}

double KaMatrix::Stored(std::int32_t i) const
{
    const std::int32_t stored = m_heap ? Count() : kBuiltIn;
    return i >= 0 && i < stored ? m_elements[i] : 0.0;
}

void KaMatrix::GetLine(std::int32_t r, KaVector* v) const
{
    const std::int32_t n = std::min(v->GetSize(), m_cols);
    for (std::int32_t c = 1; c <= n; ++c)
        (*v)[c] = GetElem(r, c);
}

void KaMatrix::SetLine(std::int32_t r, const KaVector& v)
{
    const std::int32_t n = std::min(v.GetSize(), m_cols);
    for (std::int32_t c = 1; c <= n; ++c)
        SetElem(r, c, v[c]);
}

void KaMatrix::GetRow(std::int32_t c, KaVector* v) const
{
    const std::int32_t n = std::min(v->GetSize(), m_rows);
    for (std::int32_t r = 1; r <= n; ++r)
        (*v)[r] = GetElem(r, c);
}

void KaMatrix::SetRow(std::int32_t c, const KaVector& v)
{
    const std::int32_t n = std::min(v.GetSize(), m_rows);
    for (std::int32_t r = 1; r <= n; ++r)
        SetElem(r, c, v[r]);
}

void KaMatrix::SwapLines(std::int32_t r1, std::int32_t r2)
{
    if (r1 != r2)
        std::swap_ranges(&(*this)[r1][1], &(*this)[r1][1] + m_cols, &(*this)[r2][1]);
}

void KaMatrix::AddLines(std::int32_t target, std::int32_t source, std::int32_t from, double factor, std::int32_t to)
{
    if (to == -1)
        to = m_cols;
    for (std::int32_t c = from; c <= to; ++c)
        (*this)[target][c] += factor * GetElem(source, c);
}

void KaMatrix::MultLine(std::int32_t row, std::int32_t from, double factor, std::int32_t to)
{
    if (to == -1)
        to = m_cols;
    for (std::int32_t c = from; c <= to; ++c)
        (*this)[row][c] *= factor;
}

void KaMatrix::Clear()
{
    std::fill_n(m_elements, Count(), 0.0);
}

void KaMatrix::SetIdent()
{
    Clear();
    for (std::int32_t i = 1; i <= std::min(m_rows, m_cols); ++i)
        SetElem(i, i, 1.0);
}

bool KaMatrix::IsIdent() const
{
    for (std::int32_t r = 1; r <= m_rows; ++r) {
        for (std::int32_t c = 1; c <= m_cols; ++c) {
            const double value = GetElem(r, c);
            if (r != c ? value != 0.0 : value != 0.0 && value != 1.0)
                return false;
        }
    }
    return true;
}

KaMatrix KaMatrix::Transpose() const
{
    KaMatrix transposed(m_cols, m_rows);
    for (std::int32_t r = 1; r <= m_rows; ++r) {
        for (std::int32_t c = 1; c <= m_cols; ++c)
            transposed.SetElem(c, r, GetElem(r, c));
    }
    return transposed;
}

KaMatrix KaMatrix::operator*(const KaMatrix& other) const
{
    KaMatrix product(m_rows, other.m_cols);
    const std::int32_t inner = std::min(m_cols, other.m_rows);
    for (std::int32_t r = 1; r <= m_rows; ++r) {
        for (std::int32_t c = 1; c <= other.m_cols; ++c) {
            double sum = 0.0;
            for (std::int32_t k = 1; k <= inner; ++k)
                sum += GetElem(r, k) * other.GetElem(k, c);
            product.SetElem(r, c, sum);
        }
    }
    return product;
}

KaVector KaMatrix::operator*(const KaVector& v) const
{
    KaVector product(m_rows);
    for (std::int32_t r = 1; r <= m_rows; ++r) {
        double sum = 0.0;
        for (std::int32_t c = 1; c <= m_cols; ++c)
            sum += GetElem(r, c) * v.At(c);
        product[r] = sum;
    }
    return product;
}

KaMatrix KaMatrix::operator*(double factor) const
{
    KaMatrix product(*this);
    return product *= factor;
}

KaMatrix KaMatrix::operator/(double divisor) const
{
    KaMatrix quotient(*this);
    return quotient /= divisor;
}

KaMatrix KaMatrix::operator+(const KaMatrix& other) const
{
    KaMatrix sum(*this);
    return sum += other;
}

KaMatrix KaMatrix::operator-(const KaMatrix& other) const
{
    KaMatrix difference(*this);
    return difference -= other;
}

KaMatrix& KaMatrix::operator*=(const KaMatrix& other)
{
    return *this = *this * other;
}

KaMatrix& KaMatrix::operator*=(double factor)
{
    for (std::int32_t i = 0; i < Count(); ++i)
        m_elements[i] *= factor;
    return *this;
}

KaMatrix& KaMatrix::operator/=(double divisor)
{
    return *this *= 1.0 / divisor;
}

KaMatrix& KaMatrix::operator+=(const KaMatrix& other)
{
    for (std::int32_t i = 0; i < Count(); ++i)
        m_elements[i] += other.Stored(i);
    return *this;
}

KaMatrix& KaMatrix::operator-=(const KaMatrix& other)
{
    for (std::int32_t i = 0; i < Count(); ++i)
        m_elements[i] -= other.Stored(i);
    return *this;
}
