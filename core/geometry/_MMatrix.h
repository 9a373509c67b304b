#pragma once
// 4×4 matrix of doubles, row-major, rows and columns counted from 0.

#include "core/KasoExport.h"

#include <string>

class _MVector;

class KASO_API _MMatrix {
public:
    // All zero.
    _MMatrix() = default;

    // Row r, indexed by the column.
    double* operator[](int r) { return m_a + 4 * r; }
    const double* operator[](int r) const { return m_a + 4 * r; }

    void SetIdentity();
    // Determinant of rows 0 to 2 and the three columns other than k.
    double Sarrus(int k) const;

    // Row r into or from v.
    void GetLine(int r, _MVector& v) const;
    void SetLine(int r, const _MVector& v);
    // Column c into or from v.
    void GetRow(int c, _MVector& v) const;
    void SetRow(int c, const _MVector& v);

    std::string AsString() const;
    void DbgPrintf(const char* format, ...) const;

protected:
    double m_a[16] = {};
};
