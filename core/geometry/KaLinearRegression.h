#pragma once
// Best-fit line in the xy-plane through collected points: the line of least distances (total least squares
// on the centred points), whatever its direction and wherever it lies. It runs between the feet of the
// points that lie farthest along it either way.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

#include <vector>

class KASO_API KaLinearRegression {
public:
    void AddPoint(double x, double y, double z);
    // False for fewer than two points and when all points are one (no direction).
    bool Calc();

    // Ends of the line: x, y the feet of the first and the last point along it, z theirs; the line runs
    // towards rising x, or towards rising y when it runs more (or within rounding as much) along y.
    // (0, 0, 0, 1) until computed.
    const KaPoint3d& P1() const { return m_p1; }
    const KaPoint3d& P2() const { return m_p2; }
    // y = slope·x + intercept; for a line that runs more along y, x = slope·y + intercept.
    double Slope() const { return m_slope; }
    double Intercept() const { return m_intercept; }

private:
    std::vector<KaPoint3d> m_points;
    KaPoint3d m_p1;
    KaPoint3d m_p2;
    double m_slope = 0;
    double m_intercept = 0;
};
