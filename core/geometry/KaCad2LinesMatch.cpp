#include "core/geometry/KaCad2LinesMatch.h"

#include "core/geometry/KaClosestApproach.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A corner gap up to this share of the shorter adjusted line is small.
constexpr double kSmallGap = 0.05;

// The coordinate a mode holds out: 2 z, 1 y, 0 x; -1 none.
int HeldAxis(KaCad2LinesMatch::eMatchMode mode)
{
    switch (mode) {
    case KaCad2LinesMatch::MatchHoldZ:
        return 2;
    case KaCad2LinesMatch::MatchHoldY:
        return 1;
    case KaCad2LinesMatch::MatchHoldX:
        return 0;
    default:
        return -1;
    }
}

// The far end of a line: b when the corner lies nearer to a, else a.
const KaPoint3d& FarEnd(const KaPoint3d& corner, const KaPoint3d& a, const KaPoint3d& b)
{
    return corner.Distance(a) < corner.Distance(b) ? b : a;
}

// Foot of p on the line through start with unit direction d.
KaPoint3d Foot(const KaPoint3d& p, const KaPoint3d& start, const KaVector3d& d)
{
    return start + ((p - start).dot(d)) * d;
}

} // namespace

KaCad2LinesMatch::KaCad2LinesMatch(const KaPoint3d& p1, const KaPoint3d& p2, const KaPoint3d& p3, const KaPoint3d& p4,
                                   double extA, double extB, double angleDeg, eMatchMode mode)
    : m_p1(p1), m_p2(p2), m_p3(p3), m_p4(p4), m_extA(extA), m_extB(extB)
{
    const int k = HeldAxis(mode);
    if (k >= 0) {
        for (KaPoint3d* p : {&m_p1, &m_p2, &m_p3, &m_p4})
            (*p)[k] = 0;
    }
    Calc(std::cos((90 - angleDeg) / 180 * std::numbers::pi));
    if (k >= 0) {
        R1[k] = p1[k];
        R3[k] = p4[k];
        R2[k] = R4[k] = (p2[k] + p3[k]) / 2;
    }
}

KaCad2LinesMatch::~KaCad2LinesMatch() = default;

double KaCad2LinesMatch::Distance() const { return R2.Distance(R4); }

KaPoint3d KaCad2LinesMatch::MiddlePoint() const { return R2.MiddlePoint(R4); }

KaCad2LinesMatch::eValueDistance KaCad2LinesMatch::ValueDistance() const
{
    const double gap = Distance();
    const double shorter = std::min(R1.Distance(R2), R3.Distance(R4));
    if (gap == 0 || shorter == 0)
        return DistanceNone;
    return gap / shorter <= kSmallGap ? DistanceSmall : DistanceLarge;
}

bool KaCad2LinesMatch::Calc(double s)
{
    m_valid = false;
    m_parallel = false;
    const KaVector3d dA = Normalized(m_p2 - m_p1);
    const KaVector3d dB = Normalized(m_p4 - m_p3);
    // A line without length has no direction (a null vector stays null when normalised).
    if (dA.Norm() < 0.5 || dB.Norm() < 0.5)
        return false;
    if (dA.cross(dB).Norm() <= s)
        return CalcParallel(dA, dB);

    double t1 = 0;
    double t2 = 0;
    if (!SolveClosestApproach(m_p1, dA, m_p3, dB, t1, t2))
        return false;
    const KaPoint3d q1 = m_p1 + t1 * dA;
    const KaPoint3d q2 = m_p3 + t2 * dB;
    R1 = FarEnd(q1, m_p1, m_p2);
    const double sA = q1.Distance(m_p1) <= q1.Distance(m_p2) ? -1 : 1;
    R2 = m_p1 + (t1 + sA * m_extA) * dA;
    R3 = FarEnd(q2, m_p3, m_p4);
    const double sB = q2.Distance(m_p3) <= q2.Distance(m_p4) ? -1 : 1;
    R4 = m_p3 + (t2 + sB * m_extB) * dB;
    m_valid = true;
    return true;
}

bool KaCad2LinesMatch::CalcParallel(const KaVector3d& dA, const KaVector3d& dB)
{
    m_parallel = true;
    const double d24 = m_p2.Distance(m_p4);
    const double d23 = m_p2.Distance(m_p3);
    const double d14 = m_p1.Distance(m_p4);
    const double d13 = m_p1.Distance(m_p3);
    KaPoint3d m;
    if (d24 < d23 && d24 < d14 && d24 < d13)
        m = m_p2.MiddlePoint(m_p4);
    else if (d23 < d14 && d23 < d13)
        m = m_p2.MiddlePoint(m_p3);
    else if (d14 < d13)
        m = m_p1.MiddlePoint(m_p4);
    else
        m = m_p1.MiddlePoint(m_p3);
    R2 = Foot(m, m_p1, dA);
    R4 = Foot(m, m_p3, dB);
    R1 = FarEnd(R2, m_p1, m_p2);
    R3 = FarEnd(R4, m_p3, m_p4);
    // Parallel lines have no corner.
    return false;
}
