/*
 * Intersects two circles by the foot of their common chord and the half chord to either side of
 * it. The constructor runs Calc once and keeps its result as the valid flag; coinciding circles
 * are marked as concentric instead.
 */
#include "core/geometry/KaCadBogenschlag.h"

#include <cmath>

KaCadBogenschlag::KaCadBogenschlag(const KaPoint3d& c1, double r1, const KaPoint3d& c2, double r2, double tol)
    : m_c1(c1), m_r1(r1), m_c2(c2), m_r2(r2)
{
    m_valid = Calc(tol);
}

KaCadBogenschlag::~KaCadBogenschlag() = default;

const KaPoint3d& KaCadBogenschlag::GetNearestPoint(const KaPoint3d& p) const
{
    return p.Distance(m_p1) <= p.Distance(m_p2) ? m_p1 : m_p2;
}

KaPoint3d KaCadBogenschlag::GetConcentricPx(double angle) const
{
    return m_c1 + m_r1 * KaVector3d(std::cos(angle), std::sin(angle), 0);
}

bool KaCadBogenschlag::Calc(double tol)
{
    const double d = m_c1.Distance(m_c2);
    if (tol >= d && tol >= std::fabs(m_r1 - m_r2)) {
        m_concentric = true;
        return false;
    }
    // An inner circle touching the outer one within tol.
    if (m_r1 > d && m_r2 > d && tol > std::fabs(d - std::fabs(m_r1 - m_r2)))
        return false;
    // Circles apart, or of different radii about one centre.
    if (d > m_r1 + m_r2 || d == 0)
        return false;
    // For radii 5 and 5 at distance 8, a = 4 and h = 3.
    const double a = (m_r1 * m_r1 + d * d - m_r2 * m_r2) / (2 * d);
    const double h2 = m_r1 * m_r1 - a * a;
    // Negative when one circle lies wholly inside the other: radii 5 and 1 at distance 2 give a =
    // 7 and h2 = -24.
    if (h2 < 0)
        return false;
    const double h = std::sqrt(h2);
    const KaVector3d e = (m_c2 - m_c1) / d;
    m_base = m_c1 + a * e;
    // Perpendicular to e in the horizontal plane.
    const KaVector3d m = Normalized(KaVector3d(e.y(), -e.x(), e.z()));
    m_p1 = m_base + h * m;
    m_p2 = m_base - h * m;
    return true;
}
