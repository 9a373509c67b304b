#include "core/geometry/KaPrincipalAxes.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>

bool KaPrincipalAxes::Compute()
{
    m_centre = KaPoint3d(0, 0, 0);
    m_axis = {};
    m_spread = {};
    if (m_points.empty())
        return false;
    // The centre first, so that the covariance is summed from small numbers wherever the points lie.
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const auto& p : m_points)
        centre += Eigen::Vector3d(p[0], p[1], p[2]);
    centre /= static_cast<double>(m_points.size());
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (const auto& p : m_points) {
        const Eigen::Vector3d d = Eigen::Vector3d(p[0], p[1], p[2]) - centre;
        covariance += d * d.transpose();
    }
    covariance /= static_cast<double>(m_points.size());
    if (!centre.allFinite() || !covariance.allFinite())
        return false;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
    if (solver.info() != Eigen::Success)
        return false;
    m_centre = KaPoint3d(centre.x(), centre.y(), centre.z());
    // The solver sorts the eigenvalues upwards.
    for (int i = 0; i < 3; ++i) {
        Eigen::Vector3d axis = solver.eigenvectors().col(2 - i).normalized();
        // Facing the way of its largest component; components within rounding of it count as larger when
        // they come later.
        constexpr double kTie = 1e-9;
        int largest = 2;
        for (int k = 1; k >= 0; --k) {
            if (std::fabs(axis(k)) > std::fabs(axis(largest)) + kTie)
                largest = k;
        }
        if (axis(largest) < 0)
            axis = -axis;
        m_axis[static_cast<std::size_t>(i)] = KaVector3d(axis.x(), axis.y(), axis.z());
        m_spread[static_cast<std::size_t>(i)] = std::sqrt(std::max(0.0, solver.eigenvalues()(2 - i)));
    }
    return true;
}
