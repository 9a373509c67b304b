#include "core/geometry/KaLinearRegression.h"

#include <utility>

void KaLinearRegression::AddPoint(double x, double y, double z) { m_points.emplace_back(x, y, z); }

bool KaLinearRegression::Calc()
{
    if (m_points.size() < 2)
        return false;
    if (Fit())
        return true;
    SwapXY();
    const bool fitted = Fit();
    SwapXY();
    return fitted;
}

bool KaLinearRegression::Fit()
{
    m_p1 = m_p2 = m_points.front();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const KaPoint3d& p : m_points) {
        if (p.x() < m_p1.x())
            m_p1 = p;
        if (p.x() > m_p2.x())
            m_p2 = p;
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    const double n = static_cast<double>(m_points.size());
    const double det = n * sxx - sx * sx;
    if (det == 0)
        return false;
    m_intercept = (sy * sxx - sxy * sx) / det;
    m_slope = (n * sxy - sy * sx) / det;
    m_p1.y() = m_slope * m_p1.x() + m_intercept;
    m_p2.y() = m_slope * m_p2.x() + m_intercept;
    return true;
}

void KaLinearRegression::SwapXY()
{
    for (KaPoint3d& p : m_points)
        std::swap(p.x(), p.y());
    std::swap(m_p1.x(), m_p1.y());
    std::swap(m_p2.x(), m_p2.y());
}
