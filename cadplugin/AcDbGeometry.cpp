/*
 * Converts core points to host points, makes lines from them and turns a polyline segment's bulge
 * into a circular arc. AcDbBulgeToArc first turns away segments without an arc, leaving the
 * outputs untouched, then derives radius, centre and angles in that order, the angles through
 * KaSafeAtan2.
 */
#include "cadplugin/AcDbGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

AcGePoint3d AcDbPointFromKaPoint(const KaPoint& point) { return {point.x, point.y, point.z}; }

AcGePoint3d AcDbPointFromVector(const KaPoint3d& point) { return {point.x(), point.y(), point.z()}; }

AcDbLine* AcDbMakeLine(const KaPoint3d& a, const KaPoint3d& b)
{
    return new AcDbLine(AcDbPointFromVector(a), AcDbPointFromVector(b));
}

double KaSafeAtan2(double y, double x)
{
    constexpr double kTiny = 1e-300;
    const double halfPi = std::numbers::pi / 2;
    if (std::fabs(x) < kTiny && std::fabs(y) < kTiny)
        return 0;
    // Comparing logarithms finds a quotient beyond 1e300 before y / x could overflow.
    if (std::fabs(x) < kTiny || std::log10(std::fabs(y)) - std::log10(std::fabs(x)) > 300)
        return y > 0 ? halfPi : -halfPi;
    const double angle = std::atan(y / x);
    // atan covers only the right half plane, so the left one is shifted by half a turn: y = 1, x =
    // -1 gives -π/4 + π = 3π/4.
    if (x < 0)
        return y >= 0 ? angle + std::numbers::pi : angle - std::numbers::pi;
    return angle;
}

AcDbBulgeStatus AcDbBulgeToArc(const AcGePoint3d& p1, const AcGePoint3d& p2, double bulge, AcGePoint3d& centre,
                               double& radius, double& startAngle, double& endAngle)
{
    if (bulge == 0)
        return AcDbBulgeStatus::Straight;
    constexpr double kLevel = 1e-10;
    const bool level = std::fabs(p1.z) > kLevel ? std::fabs(p1.z / p2.z - 1) <= kLevel : std::fabs(p2.z) <= kLevel;
    if (!level)
        return AcDbBulgeStatus::NotLevel;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (chord == 0)
        return AcDbBulgeStatus::SamePoint;

    // From (0, 0) to (4, 0) with bulge 0.5: radius 4 * 2.5 / 4 = 2.5, h = 1.5, k = 0.375 and
    // centre (2, 1.5), left of the chord.
    radius = std::fabs(chord * (bulge + 1 / bulge) / 4);
    // Near bulge ±1 rounding can make the difference slightly negative; max keeps the root real.
    const double h = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4));
    const double k = h / chord;
    const double mx = (p1.x + p2.x) / 2;
    const double my = (p1.y + p2.y) / 2;
    if (bulge < -1 || (bulge > 0 && bulge < 1))
        centre = AcGePoint3d(mx - k * dy, my + k * dx, (p1.z + p2.z) / 2);
    else
        centre = AcGePoint3d(mx + k * dy, my - k * dx, (p1.z + p2.z) / 2);

    double a1 = KaSafeAtan2(p1.y - centre.y, p1.x - centre.x);
    double a2 = KaSafeAtan2(p2.y - centre.y, p2.x - centre.x);
    // A negative bulge runs clockwise; the swap makes the arc run counter-clockwise from start to
    // end angle.
    if (bulge < 0)
        std::swap(a1, a2);
    const double fullTurn = 2 * std::numbers::pi;
    startAngle = a1 < 0 ? a1 + fullTurn : a1;
    endAngle = a2 < 0 ? a2 + fullTurn : a2;
    return AcDbBulgeStatus::Arc;
}
