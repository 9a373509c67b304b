#include "core/geometry/_MMatrix.h"

#include "core/geometry/_MVector.h"
#include "core/util/KaNumberText.h"

void _MMatrix::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m_a[i] = i % 5 == 0 ? 1.0 : 0.0;
}

double _MMatrix::Sarrus(int k) const
{
    int c[3];
    for (int column = 0, n = 0; column < 4; ++column) {
        if (column != k && n < 3)
            c[n++] = column;
    }
    const _MMatrix& m = *this;
    return m[0][c[0]] * (m[1][c[1]] * m[2][c[2]] - m[1][c[2]] * m[2][c[1]])
           - m[0][c[1]] * (m[1][c[0]] * m[2][c[2]] - m[1][c[2]] * m[2][c[0]])
           + m[0][c[2]] * (m[1][c[0]] * m[2][c[1]] - m[1][c[1]] * m[2][c[0]]);
}

void _MMatrix::GetLine(int r, _MVector& v) const
{
    for (int c = 0; c < 4; ++c)
        v[c] = (*this)[r][c];
}

void _MMatrix::SetLine(int r, const _MVector& v)
{
    for (int c = 0; c < 4; ++c)
        (*this)[r][c] = v[c];
}

void _MMatrix::GetRow(int c, _MVector& v) const
{
    for (int r = 0; r < 4; ++r)
        v[r] = (*this)[r][c];
}

void _MMatrix::SetRow(int c, const _MVector& v)
{
    for (int r = 0; r < 4; ++r)
        (*this)[r][c] = v[r];
}

std::string _MMatrix::AsString() const
{
    std::string text;
    for (int r = 0; r < 4; ++r) {
        const double* row = (*this)[r];
        text += StringPrintfC(r == 0 ? "[[% .5f % .5f % .5f % .5f]\n"
                              : r < 3 ? " [% .5f % .5f % .5f % .5f]\n"
                                      : " [% .5f % .5f % .5f % .5f]]",
                              row[0], row[1], row[2], row[3]);
    }
    return text;
}

void _MMatrix::DbgPrintf(const char*, ...) const {}
