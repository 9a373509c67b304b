/*
 * Fits a line to its own copies of the points and measures how far they lie from it. The list
 * constructor and AddPoint both end in CalcBalancedLine, which works through all stored points
 * again, so the line, the distances and the valid flag follow each addition. The ends are the
 * outermost projections of the points onto the line.
 */
#include "core/geometry/KaCadBalancedLine.h"

#include "core/geometry/KaPointAs3d.h"
#include "core/geometry/KaPrincipalAxes.h"
#include "core/util/KaString.h"

#include <algorithm>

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
    // Reset first, so that each early failure leaves the line invalid with distances 0; start and
    // end keep their former values then.
    m_valid = false;
    maxDistance = meanDistance = 0;
    const int count = m_points.Count();
    if (count < 2)
        return false;
    // Two points need no fit: they become the ends themselves, and both distances stay 0.
    if (count == 2) {
        start = *m_points.First();
        end = *m_points.Last();
        m_valid = true;
        return true;
    }

    // The line of least distances: through the centre of the points along their direction of largest
    // spread, from the foot of the point farthest back to that of the point farthest ahead.
    KaPrincipalAxes axes;
    for (const KaPoint* point = m_points.First(); point; point = point->NextConst())
        axes.Add(point->x, point->y, point->z);
    if (!axes.Compute())
        return false;
    if (!(axes.Spread(0) > 0)) {
        // All points in one: a line of no length.
        start = end = *m_points.First();
        m_valid = true;
        return true;
    }
    const KaPoint3d& centre = axes.Centre();
    const KaVector3d& d = axes.Axis(0);
    // Position 0 is the centre itself, so the stretch from low to high contains it in any case.
    double low = 0, high = 0;
    for (const KaPoint* point = m_points.First(); point; point = point->NextConst()) {
        const double t = (AsPoint3d(*point) - centre).dot(d);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    const KaPoint3d a = centre + low * d;
    const KaPoint3d b = centre + high * d;
    SetXYZ(start, a);
    SetXYZ(end, b);

    double sum = 0;
    for (const KaPoint* point = m_points.First(); point; point = point->NextConst()) {
        const KaVector3d offset = AsPoint3d(*point) - centre;
        // Taking away the part along d leaves the part across the line. An offset of (3, 4, 0)
        // with d = (1, 0, 0) leaves (0, 4, 0), a distance of 4.
        const double distance = (offset - offset.dot(d) * d).Norm();
        maxDistance = std::max(maxDistance, distance);
        sum += distance;
    }
    meanDistance = sum / count;
    m_valid = true;
    return true;
}
