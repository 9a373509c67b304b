#pragma once
// The centre and principal axes of a set of points in space: the eigenvectors of the covariance of the
// points about their centre, the basis of total-least-squares lines (largest axis) and planes (smallest).

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"

#include <array>
#include <vector>

class KASO_API KaPrincipalAxes {
public:
    void Add(double x, double y, double z) { m_points.push_back({x, y, z}); }
    int Count() const { return static_cast<int>(m_points.size()); }

    // Centre and axes of the points added so far; false without points or for coordinates that are no
    // numbers (the results are then 0).
    bool Compute();

    const KaPoint3d& Centre() const { return m_centre; }
    // Unit axes by falling spread: 0 the direction of the largest spread, 2 of the smallest. Each faces the
    // way of its largest component; of components equal within rounding, the later one's.
    const KaVector3d& Axis(int i) const { return m_axis[static_cast<std::size_t>(i)]; }
    // Root mean square of the points' distances from the centre along axis i (metres).
    double Spread(int i) const { return m_spread[static_cast<std::size_t>(i)]; }

private:
    std::vector<std::array<double, 3>> m_points;
    KaPoint3d m_centre;
    std::array<KaVector3d, 3> m_axis{};
    std::array<double, 3> m_spread{};
};
