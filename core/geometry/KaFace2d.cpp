#include "core/geometry/KaFace2d.h"

namespace {

// Barycentric test; edges and corners count as inside.
bool InTriangle(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c, const KaPoint2d& p)
{
    const KaVector2d u = c - a, w = b - a, q = KaVector2d(p.x, p.y) - a;
    const double uu = u.dotProduct(u), uw = u.dotProduct(w), uq = u.dotProduct(q);
    const double ww = w.dotProduct(w), wq = w.dotProduct(q);
    const double k = 1 / (uu * ww - uw * uw);
    const double s = (uu * wq - uq * uw) * k;
    const double r = (uq * ww - wq * uw) * k;
    return s >= 0 && r >= 0 && r + s <= 1;
}

} // namespace

void KaFace2d::set(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c)
{
    m_a = a;
    m_b = b;
    m_c = c;
    m_isTriangle = 1;
    m_isSet = 1;
}

void KaFace2d::set(const KaVector2d& a, const KaVector2d& b, const KaVector2d& c, const KaVector2d& d)
{
    set(a, b, c);
    m_d = d;
    m_isTriangle = 0;
}

bool KaFace2d::isInside(const KaPoint2d& p) const
{
    if (!m_isSet)
        return false;
    if (InTriangle(m_a, m_b, m_c, p))
        return true;
    return !m_isTriangle && InTriangle(m_c, m_d, m_a, p);
}

void KaFace2d::DbgPrintf(const char*) const {}
