#include "core/geometry/KaPlane3d.h"

#include "core/geometry/KaCalcPlane.h"
#include "core/geometry/KaDbgMessage.h"
#include "core/geometry/KaPlaneLineStart.h"
#include "core/points/KaPointList.h"

#include <cmath>
#include <cstdarg>

namespace {

// A line whose direction makes a smaller cosine with the normal is parallel to the plane.
constexpr double kParallelCosine = 1e-6;
// Planes whose normals are closer than this angle are parallel.
constexpr double kParallelAngle3d = 1e-10;

} // namespace

KaPlane3d::KaPlane3d(const KaVector3d& normal, double d) : m_normal(Normalized(normal)), m_d(d) {}

KaPlane3d::KaPlane3d(const KaPoint3d& point, const KaVector3d& normal) { Through(point, normal); }

KaPlane3d::KaPlane3d(const KaPoint3d& point, const KaVector3d& v1, const KaVector3d& v2)
{
    Through(point, v2.cross(v1));
}

KaPlane3d::KaPlane3d(const KaPoint3d& p1, const KaPoint3d& p2, const KaPoint3d& p3)
{
    KaPointList points;
    for (const KaPoint3d* p : {&p1, &p2, &p3})
        points.Add(new KaPoint(0, p->x(), p->y(), p->z()));
    KaCalcPlane fit;
    if (!fit.CalcPlaneFromFilteredPoints(&points, true, false))
        return;
    const KaPlane& plane = fit.GetPlane();
    m_normal = Normalized(KaVector3d(plane.A(), plane.B(), plane.C()));
    m_d = plane.D();
}

void KaPlane3d::SetNorm(const KaVector3d& v) { m_normal = Normalized(v); }

double KaPlane3d::Dist(const KaPoint3d& p) const { return m_normal.dot(p.AsVector()) + m_d; }

KaPoint3d KaPlane3d::Projection(const KaPoint3d& p) const { return p - Dist(p) * m_normal; }

int KaPlane3d::Intersect(const KaLine3d& line, KaPoint3d& point) const
{
    const double c = m_normal.dot(line.getDirection());
    if (std::fabs(c) < kParallelCosine)
        return 1;
    const double t = (-m_d - m_normal.dot(line.getStart().AsVector())) / c;
    point = line.Evaluate(t);
    return 0;
}

int KaPlane3d::Intersect(const KaPlane3d& other, KaLine3d& line) const
{
    if (Angle(other.m_normal, m_normal) < kParallelAngle3d)
        return -1;
    KaPoint3d start;
    if (!KaPlaneLineStart(m_normal, m_d, other.m_normal, other.m_d, start))
        return -1;
    line.setStart(start);
    line.setDirection(m_normal.cross(other.m_normal));
    return 0;
}

void KaPlane3d::DbgPrintf(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    KaDbgVMessage(format, args);
    va_end(args);
}

void KaPlane3d::Through(const KaPoint3d& point, KaVector3d normal)
{
    const KaVector3d position = point.AsVector();
    if (normal.dot(-position) < 0)
        normal = -normal;
    m_normal = normal.Normalize();
    m_d = -m_normal.dot(position);
}
