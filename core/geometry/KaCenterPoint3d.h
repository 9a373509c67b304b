#pragma once
// Running weighted mean of points: the mean and the total weight.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

#include <cstdint>

class KASO_API KaCenterPoint3d {
public:
    // (0, 0, 0) with weight 0.
    KaCenterPoint3d() = default;

    // Adds the point with weight n; a total weight of 0 would leave no mean, and changes nothing.
    KaCenterPoint3d& Add(double x, double y, double z, std::int32_t n);
    KaCenterPoint3d& Add(const KaPoint3d& p, std::int32_t n) { return Add(p.x(), p.y(), p.z(), n); }
    // Merges the other mean by the weights; a total weight of 0 counts as 1.
    KaCenterPoint3d& Add(const KaCenterPoint3d& other);
    // Takes one point of weight 1 out; the last one (or none) leaves (0, 0, 0) with weight 0.
    KaCenterPoint3d& Subtract(double x, double y, double z);
    KaCenterPoint3d& Subtract(const KaPoint3d& p) { return Subtract(p.x(), p.y(), p.z()); }
    // The mean (x, y, z) with weight 0.
    void Reset(double x, double y, double z);
    // Moves the mean, unless the weight is 0.
    void Move(double dx, double dy, double dz);

    // The mean, w = 1.
    KaPoint3d Point() const { return {m_x, m_y, m_z}; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    std::int32_t GetCount() const { return m_count; }

    // The caller's message as KaBoundingBox3d::DbgPrintf, then the weight and the mean.
    void DbgPrintf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    std::int32_t m_count = 0;
};
