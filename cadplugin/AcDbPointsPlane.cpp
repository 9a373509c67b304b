/*
 * Tests whether points share a plane, first by looking for a coordinate that stays constant, then
 * by a least-squares fit. The first way gives an exact axis as normal; the fit serves slanted
 * chains and sets of exactly three points. Calc clears the result before either way and FitPlane
 * writes it only on success, so after Calc a failed fit reads as not planar.
 */
#include "cadplugin/AcDbPointsPlane.h"

#include "core/geometry/KaCalcPlane.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <cmath>

namespace {

constexpr double kConstantTolerance = 1e-5;
constexpr double kMaxSigma0 = 1e-5;

} // namespace

AcDbPointsPlane::AcDbPointsPlane(const std::vector<AcGePoint3d>& points)
{
    if (points.size() >= 3)
        Calc(points);
}

void AcDbPointsPlane::Calc(const std::vector<AcGePoint3d>& points)
{
    planar = false;
    normal = AcGeVector3d();
    d = 0.0;
    if (points.size() == 3 || points.empty()) {
        FitPlane(points);
        return;
    }
    const AcGePoint3d& first = points.front();
    bool constant[3] = {true, true, true};
    for (const AcGePoint3d& p : points) {
        // Deviation is measured from the first point, not between neighbours: x values 2, 2.000008
        // and 1.999992 pass, though the last two lie 1.6e-5 apart.
        constant[0] = constant[0] && std::fabs(p.x - first.x) <= kConstantTolerance;
        constant[1] = constant[1] && std::fabs(p.y - first.y) <= kConstantTolerance;
        constant[2] = constant[2] && std::fabs(p.z - first.z) <= kConstantTolerance;
        if (!constant[0] && !constant[1] && !constant[2])
            break;
    }
    if (!constant[0] && !constant[1] && !constant[2]) {
        FitPlane(points);
        return;
    }
    planar = true;
    if (constant[0] && constant[1] && constant[2])
        return;
    // Points along an axis keep two coordinates constant; x then wins over y, and y over z. Four
    // points with x = 2, y = 0 and differing z give normal (1, 0, 0) and d = 2.
    if (constant[0]) {
        normal = AcGeVector3d(1, 0, 0);
        d = first.x;
    } else if (constant[1]) {
        normal = AcGeVector3d(0, 1, 0);
        d = first.y;
    } else {
        normal = AcGeVector3d(0, 0, 1);
        d = first.z;
    }
}

void AcDbPointsPlane::FitPlane(const std::vector<AcGePoint3d>& points)
{
    KaPointList list;
    unsigned int id = 0;
    for (const AcGePoint3d& p : points)
        list.Add(new KaPoint(id++, p.x, p.y, p.z, 0));
    KaCalcPlane fit;
    if (!fit.CalcPlaneFromFilteredPoints(&list, true, false))
        return;
    const KaPlane& plane = fit.GetPlane();
    if (fit.GetKaPlaneStatus() != KaCalcPlane::StatusOk || !plane.IsValid() || fit.GetKaPlaneSigma0() > kMaxSigma0)
        return;
    const AcGeVector3d raw(plane.A(), plane.B(), plane.C());
    const double length = raw.length();
    if (length == 0.0)
        return;
    planar = true;
    normal = raw / length;
    // KaPlane keeps D on the left of A·x + B·y + C·z + D = 0, hence the sign: (0, 0, 2) with D =
    // -6 gives d = 3.
    d = -plane.D() / length;
}
