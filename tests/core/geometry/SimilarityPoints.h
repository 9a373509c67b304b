#pragma once
// Point lists made from Eigen vectors and known similarity transformations, for the tests of the 3D
// transformation fits.

#include "core/geometry/KaMatrix.h"
#include "core/points/KaPointList.h"

#include "tests/core/geometry/EigenOracle.h"

#include <cstddef>
#include <vector>

using Points3d = std::vector<Eigen::Vector3d>;

// y = s · R · x + t.
struct Similarity {
    Eigen::Matrix3d R = Eigen::Matrix3d::Identity();
    double s = 1;
    Eigen::Vector3d t = Eigen::Vector3d::Zero();

    Eigen::Vector3d operator()(const Eigen::Vector3d& x) const { return s * R * x + t; }
    Points3d operator()(const Points3d& points) const
    {
        Points3d images;
        for (const Eigen::Vector3d& p : points)
            images.push_back((*this)(p));
        return images;
    }
    Eigen::Matrix4d Matrix() const
    {
        Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
        m.topLeftCorner<3, 3>() = s * R;
        m.topRightCorner<3, 1>() = t;
        return m;
    }
};

inline Eigen::Matrix3d Rotation(double angle, const Eigen::Vector3d& axis)
{
    return Eigen::AngleAxisd(angle, axis.normalized()).toRotationMatrix();
}

// Points with the ids first, first + 1, ...
inline KaPointList ListOf(const Points3d& points, unsigned int first = 1)
{
    KaPointList list;
    for (std::size_t i = 0; i < points.size(); ++i)
        list.Add(new KaPoint(first + static_cast<unsigned int>(i), points[i].x(), points[i].y(), points[i].z()));
    return list;
}

inline Eigen::Vector3d XyzOf(const KaPoint& p) { return {p.x, p.y, p.z}; }

inline Eigen::MatrixXd AsEigen(const KaMatrix& m)
{
    Eigen::MatrixXd e(m.GetZeilen(), m.GetSpalten());
    for (int r = 0; r < m.GetZeilen(); ++r) {
        for (int c = 0; c < m.GetSpalten(); ++c)
            e(r, c) = m.GetElemZeroIndex(r, c);
    }
    return e;
}

inline Eigen::Vector3d AsEigen(const KaVector& v) { return {v[1], v[2], v[3]}; }

// The columns of a 3 × n matrix.
inline Eigen::Matrix3Xd Columns(const Points3d& points)
{
    Eigen::Matrix3Xd m(3, static_cast<Eigen::Index>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        m.col(static_cast<Eigen::Index>(i)) = points[i];
    return m;
}
