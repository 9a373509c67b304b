/*
 * Completes three corners to a rectangle, provided the sides at the second corner are
 * perpendicular within a tolerance. The status stays NotComputed until the fourth corner is
 * stored, so a rejected shape still reports its angle but is not ok.
 */
#include "core/geometry/KaCadRectangle.h"

#include "core/geometry/KaPointAs3d.h"
#include "core/util/KaString.h"

#include <algorithm>
#include <cmath>

KaCadRectangle::KaCadRectangle(const KaPointList* list, double tol) { CalcRectangle(list, tol); }

int KaCadRectangle::CalcRectangle(const KaPointList* list, double tol)
{
    m_angle = 0;
    if (!IsValidPointer(list) || list->Count() <= 2) {
        m_status = TooFewPoints;
        return 0;
    }
    m_status = NotComputed;
    m_points.Destroy();
    const KaPoint* p0 = list->First();
    const KaPoint* p1 = p0->NextConst();
    const KaPoint* p2 = p1->NextConst();
    for (const KaPoint* p : {p0, p1, p2})
        m_points.Add(*p);

    const KaVector3d a = AsPoint3d(*p0) - AsPoint3d(*p1);
    const KaVector3d b = AsPoint3d(*p2) - AsPoint3d(*p1);
    const double la = a.Norm();
    const double lb = b.Norm();
    if (la * lb == 0)
        return 0;
    const double cos = a.dot(b) / (la * lb);
    // Rounding may carry |cos| of parallel sides past 1.
    m_angle = std::acos(std::clamp(cos, -1.0, 1.0));
    if (std::fabs(cos) >= tol)
        return 0;

    // Removing the part of b along a makes the corner exactly square even where the tolerance let
    // a skew one pass; scaling back to lb keeps the measured side length.
    KaVector3d bPerpendicular = b / lb - cos * (a / la);
    bPerpendicular.Normalize();
    bPerpendicular *= lb;
    m_result = KaPoint(4);
    SetXYZ(m_result, AsPoint3d(*p0) + bPerpendicular);
    m_points.Add(m_result);
    m_sideA = la;
    m_sideB = bPerpendicular.Norm();
    m_status = StatusOk;
    return 1;
}
