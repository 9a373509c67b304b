#include "core/geometry/KaLine3d.h"

#include "core/geometry/KaClosestApproach.h"

#include <algorithm>
#include <cmath>

namespace {

// Lines whose unit directions have a cross product no longer than this (cos 89°) count as parallel.
const double kParallelLimit = std::cos(1.5533430342749532);
// A point closer than this to the line lies on it.
constexpr double kOnLine = 1e-10;

bool Between(double value, double a, double b) { return std::min(a, b) <= value && value <= std::max(a, b); }

} // namespace

KaLine3d::KaLine3d(const KaPoint3d& p1, const KaPoint3d& p2) : m_start(p1), m_end(p2), m_direction(Normalized(p2 - p1))
{
}

KaLine3d::KaLine3d(const KaPoint3d& start, const KaVector3d& direction)
    : m_start(start), m_direction(Normalized(direction))
{
    m_end = m_start + m_direction;
}

void KaLine3d::setEnd(const KaPoint3d& p, bool recalc)
{
    m_end = p;
    if (recalc)
        m_direction = Normalized(m_end - m_start);
}

void KaLine3d::setDirection(const KaVector3d& v) { m_direction = Normalized(v); }

double KaLine3d::getLength() const { return m_start.Distance(m_end); }

KaPoint3d KaLine3d::Evaluate(double t) const { return m_start + t * m_direction; }

bool KaLine3d::getClosestPointTo(const KaPoint3d& p, KaPoint3d& foot, bool unbounded) const
{
    const double t = (p - m_start).dot(m_direction);
    foot = Evaluate(t);
    return unbounded || (t >= 0 && t <= getLength());
}

double KaLine3d::getNormDistance(const KaPoint3d& p) const { return (p - m_start).cross(m_direction).Norm(); }

double KaLine3d::getNormDistance(const KaPoint3d& p, KaPoint3d& foot) const
{
    getClosestPointTo(p, foot, true);
    return getNormDistance(p);
}

double KaLine3d::getNormDistance(const KaPoint3d& p, bool& inside) const
{
    KaPoint3d foot;
    getClosestPointTo(p, foot, true);
    inside = Between(foot.x(), m_start.x(), m_end.x()) && Between(foot.y(), m_start.y(), m_end.y())
             && Between(foot.z(), m_start.z(), m_end.z());
    return getNormDistance(p);
}

bool KaLine3d::getDistAtPoint(const KaPoint3d& p, double& dist) const
{
    dist = m_start.Distance(p);
    return getNormDistance(p) < kOnLine;
}

double KaLine3d::Intersect(const KaLine3d& other, KaPoint3d& point) const
{
    const KaVector3d d1 = Normalized(m_direction);
    const KaVector3d d2 = Normalized(other.m_direction);
    if (d1.cross(d2).Norm() <= kParallelLimit)
        return -1;
    double t1 = 0;
    double t2 = 0;
    if (!SolveClosestApproach(m_start, d1, other.m_start, d2, t1, t2))
        return -1;
    const KaPoint3d q1 = m_start + t1 * d1;
    const KaPoint3d q2 = other.m_start + t2 * d2;
    point = q1.MiddlePoint(q2);
    return q1.Distance(q2);
}

void KaLine3d::DbgPrintf(const char* label) const
{
    m_start.DbgPrintf(label);
    m_end.DbgPrintf(label);
    m_direction.DbgPrintf(label);
}
