/*
 * Turns the stored rotation, scale and two shifts into one 4 × 4 matrix, with the by-value form
 * filling a local through the by-reference one.
 */
#include "core/geometry/KaTrafo3dData.h"

KaTrafo3dData::KaTrafo3dData() = default;

KaTrafo3dData::~KaTrafo3dData() = default;

KaMatrix KaTrafo3dData::GetAsMatrix() const
{
    KaMatrix matrix(4, 4);
    GetAsMatrix(matrix);
    return matrix;
}

void KaTrafo3dData::GetAsMatrix(KaMatrix& matrix) const
{
    const KaMatrix sR = m_R * m_scale;
    const KaVector shift = m_t1 - sR * m_t2;
    // Row-major: shift[2], for example, lands at index 7.
    double values[16] = {};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            values[(r - 1) * 4 + c - 1] = sR[r][c];
        values[(r - 1) * 4 + 3] = shift[r];
    }
    values[15] = 1.0;
    matrix.Set(values, 4, 4);
}
