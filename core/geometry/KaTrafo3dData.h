#pragma once
// A 3D similarity transformation: a point x (metres) maps to y = t1 + scale · R · (x − t2), where R is a
// 3 × 3 rotation, t2 the reduction point subtracted first and t1 the translation added last.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"

class KASO_API KaTrafo3dData {
public:
    // R, t1 and t2 zero, scale 1: every point maps to the origin.
    KaTrafo3dData();
    KaTrafo3dData(const KaTrafo3dData&) = default;
    KaTrafo3dData& operator=(const KaTrafo3dData&) = default;
    virtual ~KaTrafo3dData();

    // T(t1) · S · T(−t2): the 4 × 4 matrix with scale · R in the upper-left 3 × 3 block, t1 − scale · R · t2
    // in rows 1 to 3 of column 4 and (0, 0, 0, 1) as row 4.
    KaMatrix GetAsMatrix() const;
    // The same into matrix, which becomes 4 × 4.
    void GetAsMatrix(KaMatrix& matrix) const;

    const KaMatrix& GetR() const { return m_R; }
    const KaVector& GetT1() const { return m_t1; }
    const KaVector& GetT2() const { return m_t2; }
    double GetScale() const { return m_scale; }

protected:
    KaMatrix m_R{3, 3};
    KaVector m_t1{3};
    KaVector m_t2{3};
    double m_scale = 1.0;
};
