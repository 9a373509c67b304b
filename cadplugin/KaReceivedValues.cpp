/*
 * Range checks for coordinates, planes and heights, plus the text form of a point. Each check
 * refuses NaN and infinity as well as values beyond its limit.
 */
#include "cadplugin/KaReceivedValues.h"

#include "core/util/KaNumberText.h"

#include <cmath>

namespace received_values {
namespace {

bool InRange(double value) { return std::isfinite(value) && std::fabs(value) <= kKaMaxCoordinate; }

} // namespace
} // namespace received_values

bool KaIsCoordinateInRange(const AcGePoint3d& point)
{
    using received_values::InRange;
    return InRange(point.x) && InRange(point.y) && InRange(point.z);
}

bool KaIsPlaneUsable(const KaPlane& plane)
{
    const double a = plane.A();
    const double b = plane.B();
    const double c = plane.C();
    const double d = plane.D();
    const double length = std::sqrt(a * a + b * b + c * c);
    // A normal of length 0 gives no plane. Very large components overflow when squared, make the
    // length infinite and are refused here too.
    if (!std::isfinite(d) || !std::isfinite(length) || !(length > 0))
        return false;
    // Dividing by the length gives the distance from the origin, whatever the scale of the
    // equation: (0, 0, 2) with D = 10 is tested as 5.
    return received_values::InRange(d / length);
}

bool KaIsReflHeightInRange(double metres)
{
    return std::isfinite(metres) && std::fabs(metres) <= kKaMaxReflHeight;
}

std::wstring KaCoordinatesText(const AcGePoint3d& point)
{
    return StringPrintfShown(L"%.10g, %.10g, %.10g", point.x, point.y, point.z);
}
