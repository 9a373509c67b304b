#pragma once
// Four homogeneous coordinates x, y, z, w: the storage shared by 3D points and direction vectors.

#include "core/KasoExport.h"

#include <string>

class KASO_API _MVector {
public:
    _MVector() = default;

    double x() const { return m_v[0]; }
    double y() const { return m_v[1]; }
    double z() const { return m_v[2]; }
    double& x() { return m_v[0]; }
    double& y() { return m_v[1]; }
    double& z() { return m_v[2]; }

    // i from 0 to 3: x, y, z, w.
    double operator[](int i) const { return m_v[i]; }
    double& operator[](int i) { return m_v[i]; }

    double* asDblArray() { return m_v; }
    const double* asDblArray() const { return m_v; }

    // Length of (x, y, z); w does not count.
    double Abs() const;

    void DbgPrintf(const char* label) const;
    // "[x y z w] |length|".
    std::string AsString() const;

protected:
    _MVector(double w, double x, double y, double z) : m_v{x, y, z, w} {}

    // x, y, z += factor · (v.x, v.y, v.z); w stays.
    void AddScaled(const _MVector& v, double factor);

    double m_v[4] = {0, 0, 0, 0};
};
