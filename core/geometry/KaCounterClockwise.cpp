/*
 * Compares the two cross products of the differences from the first point; a tie is settled by
 * where the third point lies along the line.
 */
#include "core/geometry/KaCounterClockwise.h"

#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"

namespace {

int OrientationOfCoordinates(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const double dx1 = x1 - x0, dy1 = y1 - y0;
    const double dx2 = x2 - x0, dy2 = y2 - y0;
    if (dx1 * dy2 > dy1 * dx2)
        return 1;
    if (dx1 * dy2 < dy1 * dx2)
        return -1;
    if (dx1 * dx2 < 0 || dy1 * dy2 < 0)
        return -1;
    // On the x axis, p0 = 0, p1 = 2, p2 = 3 gives 4 < 9, so 1.
    if (dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2)
        return 1;
    return 0;
}

} // namespace

int KaCounterClockwise(const KaPoint& p0, const KaPoint& p1, const KaPoint& p2)
{
    return OrientationOfCoordinates(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
}

int CounterClockwise(const KaPoint3d& p0, const KaPoint3d& p1, const KaPoint3d& p2)
{
    return OrientationOfCoordinates(p0.x(), p0.y(), p1.x(), p1.y(), p2.x(), p2.y());
}
