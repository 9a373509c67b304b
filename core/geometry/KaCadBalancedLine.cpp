#include "core/geometry/KaCadBalancedLine.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaCalcPlane.h"
#include "core/geometry/KaLinearRegression.h"
#include "core/geometry/KaPointAs3d.h"
#include "core/util/KaString.h"

#include <algorithm>

namespace {

// The first point of the list at the largest distance from p.
const KaPoint* Farthest(const KaPointList& list, const KaPoint3d& p)
{
    const KaPoint* farthest = list.First();
    double largest = -1;
    for (const KaPoint* point = list.First(); point; point = point->NextConst()) {
        const double d = AsPoint3d(*point).Distance(p);
        if (d > largest) {
            largest = d;
            farthest = point;
        }
    }
    return farthest;
}

} // namespace

KaCadBalancedLine::KaCadBalancedLine() = default;

KaCadBalancedLine::KaCadBalancedLine(const KaPointList* list)
{
    if (IsValidPointer(list))
        list->CopyTo(&m_points);
    CalcBalancedLine();
}

KaCadBalancedLine::KaCadBalancedLine(const KaCadBalancedLine& other)
    : m_points(other.m_points), start(other.start), end(other.end), maxDistance(other.maxDistance),
      meanDistance(other.meanDistance), m_valid(other.m_valid)
{
}

KaCadBalancedLine& KaCadBalancedLine::operator=(const KaCadBalancedLine& other)
{
    if (&other != this) {
        m_points = other.m_points;
        start = other.start;
        end = other.end;
        maxDistance = other.maxDistance;
        meanDistance = other.meanDistance;
        m_valid = other.m_valid;
    }
    return *this;
}

KaCadBalancedLine::~KaCadBalancedLine() = default;

bool KaCadBalancedLine::AddPoint(const KaPoint& point)
{
    m_points.Add(point);
    return CalcBalancedLine();
}

bool KaCadBalancedLine::AddPoint(double x, double y, double z) { return AddPoint(KaPoint(0, x, y, z, 0)); }

bool KaCadBalancedLine::CalcBalancedLine()
{
    m_valid = false;
    maxDistance = meanDistance = 0;
    const int count = m_points.Count();
    if (count < 2)
        return false;
    if (count == 2) {
        start = *m_points.First();
        end = *m_points.Last();
        m_valid = true;
        return true;
    }

    KaCalcPlane fit;
    if (!fit.CalcPlaneFromFilteredPoints(&m_points, true, false)) {
        // On one line: the two points farthest apart.
        KaPoint3d mean(0, 0, 0);
        for (const KaPoint* point = m_points.First(); point; point = point->NextConst())
            mean += AsPoint3d(*point).AsVector() / count;
        start = *Farthest(m_points, mean);
        end = *Farthest(m_points, AsPoint3d(start));
        m_valid = true;
        return true;
    }

    const KaPlane& plane = fit.GetPlane();
    const KaAffinMap3d toWorld = MapEcsToWcs(KaVector3d(plane.A(), plane.B(), plane.C()));
    const KaAffinMap3d toPlane = KaAffinMap3d::Inv(toWorld);
    KaLinearRegression regression;
    for (const KaPoint* point = fit.GetPointsInKaPlane().First(); point; point = point->NextConst()) {
        const KaPoint3d q = toPlane * AsPoint3d(*point);
        regression.AddPoint(q.x(), q.y(), q.z());
    }
    if (!regression.Calc())
        return false;
    const KaPoint3d a = toWorld * regression.P1();
    const KaPoint3d b = toWorld * regression.P2();
    SetXYZ(start, a);
    SetXYZ(end, b);

    const KaVector3d d = Normalized(b - a);
    double sum = 0;
    for (const KaPoint* point = m_points.First(); point; point = point->NextConst()) {
        const KaPoint3d p = AsPoint3d(*point);
        const KaPoint3d foot = a + ((p - a).dot(d)) * d;
        const double distance = p.Distance(foot);
        maxDistance = std::max(maxDistance, distance);
        sum += distance;
    }
    meanDistance = sum / count;
    m_valid = true;
    return true;
}
