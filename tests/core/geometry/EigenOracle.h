#pragma once
// Conversions between the geometry types and Eigen, which serves the tests as an independent oracle.

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

#include <Eigen/Dense>

#include <random>

inline Eigen::Vector3d ToEigen(const _MVector& v) { return {v.x(), v.y(), v.z()}; }

inline Eigen::Matrix4d ToEigen(const KaAffinMap3d& map)
{
    Eigen::Matrix4d m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            m(r, c) = map[r][c];
    }
    return m;
}

// The upper-left 3×3 block.
inline Eigen::Matrix3d LinearPart(const Eigen::Matrix4d& m) { return m.topLeftCorner<3, 3>(); }

inline KaPoint3d ToPoint(const Eigen::Vector3d& v) { return {v.x(), v.y(), v.z()}; }
inline KaVector3d ToVector(const Eigen::Vector3d& v) { return {v.x(), v.y(), v.z()}; }

// Seeded source of random vectors, so that every run sees the same cases.
class RandomGeometry {
public:
    explicit RandomGeometry(unsigned seed) : m_engine(seed) {}

    double Value(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_engine); }
    Eigen::Vector3d Vector(double range = 10)
    {
        return {Value(-range, range), Value(-range, range), Value(-range, range)};
    }
    Eigen::Vector3d UnitVector()
    {
        Eigen::Vector3d v;
        do
            v = Vector(1);
        while (v.norm() < 0.1);
        return v.normalized();
    }

private:
    std::mt19937 m_engine;
};

// Largest absolute difference of two matrices.
template <class A, class B>
double MaxDiff(const A& a, const B& b)
{
    return (a - b).cwiseAbs().maxCoeff();
}
