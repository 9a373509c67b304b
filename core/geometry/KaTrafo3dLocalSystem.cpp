// KaTrafo3d::CalcByLocalSystem: the transformation into a local system defined by points.

#include "core/geometry/KaTrafo3d.h"

#include "core/points/KaPointList.h"

#include <cmath>

namespace {

// One row of the signed permutation Q: the local axis is sign · column col of the frame (1 u, 2 v, 3 w).
struct AxisOfFrame {
    int col;
    double sign;
};

// The rows x, y, z of Q for the axis and plane mode; false for an axis mode outside X, Y, Z.
bool LocalAxes(std::int32_t axisMode, std::int32_t planeMode, AxisOfFrame (&q)[3])
{
    const auto set = [&q](AxisOfFrame x, AxisOfFrame y, AxisOfFrame z) {
        q[0] = x;
        q[1] = y;
        q[2] = z;
        return true;
    };
    // Each triple below has determinant +1, so the permutation adds no reflection, and a new case
    // must keep that. With axis Y in plane XY, y is u and x is v, which forces z to be −w.
    constexpr AxisOfFrame u{1, 1}, v{2, 1}, w{3, 1}, minusW{3, -1};
    switch (axisMode) {
    case KaLokalSystemDef::kAxisX:
        return planeMode == KaLokalSystemDef::kPlaneXY ? set(u, v, w) : set(u, minusW, v);
    case KaLokalSystemDef::kAxisY:
        return planeMode == KaLokalSystemDef::kPlaneXY ? set(v, u, minusW) : set(w, u, v);
    case KaLokalSystemDef::kAxisZ:
        return planeMode == KaLokalSystemDef::kPlaneXZ ? set(v, w, u) : set(minusW, v, u);
    default:
        return false;
    }
}

} // namespace

bool KaTrafo3d::CalcByLocalSystem(const KaLokalSystemDef& def, const KaPointList* list, double scale,
                                  double tolerance)
{
    constexpr int kN = KaLokalSystemDef::kNScale;
    // Cleared before the first return, so that a failed call leaves no deviations of an earlier
    // one.
    for (ScaleCheck& check : m_scaleCheck)
        check = ScaleCheck();
    m_deviatingIndex = -1;

    const ControlIndex index(list);
    // A scale definition's point is looked up only when its id is set.
    const auto scalePoint = [&index](std::uint32_t id) { return id != 0 ? index.Find(id) : nullptr; };
    const KaPoint* ends[kN][2];
    int complete = 0;
    for (int j = 0; j < kN; ++j) {
        ends[j][0] = scalePoint(def.scaleDef[j].first);
        ends[j][1] = scalePoint(def.scaleDef[j].second);
        if (ends[j][0] && ends[j][1])
            ++complete;
    }
    const KaPoint* origin = index.Find(def.origin);
    const KaPoint* axisPoint = index.Find(def.axisPoint);
    const KaPoint* planePoint = index.Find(def.planePoint);
    const KaPoint* givenPoint = index.Find(def.givenPoint);

    // A missing scale definition is let through here because the scale argument can stand in for
    // it; the next check rejects the case where neither is available.
    if (!def.IsValid(m_status, list, true) && m_status != Trafo3DNoScaleDefinition)
        return false;
    if ((complete == 0 && scale == 0) || !origin || !axisPoint || !planePoint || !givenPoint) {
        m_status = Trafo3DScaleUndefined;
        return false;
    }
    AxisOfFrame q[3];
    KaMatrix F(3, 3);
    if (!LocalAxes(def.axisMode, def.planeMode, q)
        || !unvect(origin->GetAsVector(), axisPoint->GetAsVector(), planePoint->GetAsVector(), &F)) {
        m_status = Trafo3DDegenerate;
        return false;
    }
    KaMatrix R(3, 3);
    for (int r = 1; r <= 3; ++r) {
        // R = Q · Fᵀ: each row of R is a signed frame axis, so multiplying by a point projects it
        // onto that local axis.
        for (int c = 1; c <= 3; ++c)
            R[r][c] = q[r - 1].sign * F[c][q[r - 1].col];
    }

    double s = scale;
    if (s == 0) {
        double scales[kN] = {};
        bool used[kN] = {};
        double sum = 0;
        int count = 0;
        for (int j = 0; j < kN; ++j) {
            if (ends[j][0] && ends[j][1] && def.scaleDef[j].distance != 0) {
                scales[j] = CalcScale(ends[j][0]->GetAsVector(), ends[j][1]->GetAsVector(), def.scaleDef[j].distance);
                used[j] = true;
                sum += scales[j];
                ++count;
            }
        }
        // Pairs whose distance is 0 do not count, and if no pair is left the scale is 1. Scales of
        // 1.00 and 1.02 give 1.01; both deviate by about 0.0099, so a tolerance of 0.005 flags
        // both.
        s = count > 0 ? sum / count : 1.0;
        for (int j = 0; j < kN; ++j) {
            if (used[j] && std::abs(s - scales[j]) / s > tolerance) {
                m_scaleCheck[j].deviates = true;
                m_status = Trafo3DScaleDeviates;
            }
        }
    }

    KaVector t2(3);
    int points = 0;
    // The reduction point is the centroid of the whole list. The division is sound because the
    // origin was found in the list, so it holds at least one point.
    for (const KaPoint* p = list->First(); p; p = p->NextConst(), ++points)
        t2 += p->GetAsVector();
    t2 /= points;
    const KaVector given(def.x, def.y, def.z);
    m_R = R;
    m_t2 = t2;
    m_scale = s;
    // Solved from the mapping itself, so that givenPoint lands on (x, y, z) of the definition
    // whichever reduction point is used.
    m_t1 = given - R * (givenPoint->GetAsVector() - t2) * s;

    // Runs after the members are set, since the pairs are measured with the new transformation.
    for (int j = 0; j < kN; ++j) {
        if (!ends[j][0] || !ends[j][1])
            continue;
        KaPointList pair;
        pair.Add(*ends[j][0]);
        pair.Add(*ends[j][1]);
        InPlaceTransform(&pair);
        const double distance = def.scaleDef[j].distance;
        ScaleCheck& check = m_scaleCheck[j];
        check.distanceError = pair.First()->Distance(*pair.Last()) - distance;
        // A length of 2.01 against a distance of 2 gives an error of 0.01 and 0.5 percent. A
        // distance of 0 gives 0 percent instead of a division by zero.
        check.percentError = check.distanceError == 0 || distance == 0 ? 0 : check.distanceError / distance * 100;
        // The last deviating pair wins. With a given scale no pair is flagged, so the index stays
        // −1.
        if (check.deviates && std::abs(check.percentError) > 0)
            m_deviatingIndex = j;
    }
    return true;
}
