#include "core/geometry/KaLine2d.h"

KaLine2d::~KaLine2d() = default;

double KaLine2d::length() const { return m_start.distanceTo(m_end); }

bool KaLine2d::interSect(const KaLine2d& other, KaPoint2d& point) const
{
    const KaVector2d u = (m_end - m_start).normal();
    const KaVector2d w = (other.m_end - other.m_start).normal();
    const double e = u.y * w.x - u.x * w.y;
    if (e == 0)
        return false;
    const double t = ((other.m_start.y - m_start.y) * w.x - (other.m_start.x - m_start.x) * w.y) / e;
    point = m_start + u * t;
    return true;
}

double KaLine2d::DistanceFromP1(const KaPoint2d& p, double* across) const
{
    const KaVector2d u = (m_end - m_start).normal();
    const KaVector2d d = p - m_start;
    if (across)
        *across = u.crossProduct(d);
    return d.dotProduct(u);
}

double KaLine2d::DistanceFromP1(double x, double y, double* across) const
{
    return DistanceFromP1(KaPoint2d(x, y), across);
}

void KaLine2d::DbgPrintf(const char*) const {}
