#include "core/geometry/KaLinearRegression.h"

#include "core/geometry/KaPrincipalAxes.h"

#include <cmath>

void KaLinearRegression::AddPoint(double x, double y, double z) { m_points.emplace_back(x, y, z); }

bool KaLinearRegression::Calc()
{
    if (m_points.size() < 2)
        return false;
    KaPrincipalAxes axes;
    for (const KaPoint3d& p : m_points)
        axes.Add(p.x(), p.y(), 0);
    if (!axes.Compute() || !(axes.Spread(0) > 0))
        return false;
    // Facing rising x, or rising y when it runs more (or within rounding as much) along y.
    const KaVector3d& d = axes.Axis(0);
    const bool alongY = std::fabs(d.y()) > std::fabs(d.x());
    const KaPoint3d& c = axes.Centre();

    // The points farthest back and ahead along the line, measured from the centre.
    const KaPoint3d* first = &m_points.front();
    const KaPoint3d* last = first;
    double low = 0, high = 0;
    bool any = false;
    for (const KaPoint3d& p : m_points) {
        const double t = (p.x() - c.x()) * d.x() + (p.y() - c.y()) * d.y();
        if (!any || t < low)
            low = t, first = &p;
        if (!any || t > high)
            high = t, last = &p;
        any = true;
    }
    m_p1 = KaPoint3d(c.x() + low * d.x(), c.y() + low * d.y(), first->z());
    m_p2 = KaPoint3d(c.x() + high * d.x(), c.y() + high * d.y(), last->z());
    m_slope = alongY ? d.x() / d.y() : d.y() / d.x();
    m_intercept = alongY ? c.x() - m_slope * c.y() : c.y() - m_slope * c.x();
    return true;
}
