#pragma once
// Regression line y = slope·x + intercept through collected points, or x over y when all x are equal; the
// line runs between the points of smallest and largest x (resp. y).

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

#include <vector>

class KASO_API KaLinearRegression {
public:
    void AddPoint(double x, double y, double z);
    // False for fewer than two points and when neither orientation can be fitted (all points equal).
    bool Calc();

    // Ends of the line: x, y on the line, z of the extreme points; (0, 0, 0, 1) until computed.
    const KaPoint3d& P1() const { return m_p1; }
    const KaPoint3d& P2() const { return m_p2; }
    // Of the last fit; for the x-over-y fit they give x from y.
    double Slope() const { return m_slope; }
    double Intercept() const { return m_intercept; }

private:
    // y over x; false when all x are equal.
    bool Fit();
    // Exchanges x and y of the points and the ends.
    void SwapXY();

    std::vector<KaPoint3d> m_points;
    KaPoint3d m_p1;
    KaPoint3d m_p2;
    double m_slope = 0;
    double m_intercept = 0;
};
