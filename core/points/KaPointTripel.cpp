#include "core/points/KaPointTripel.h"

KaPointTripel::KaPointTripel(KaPoint* p0, KaPoint* p1, KaPoint* p2)
    : m_points{p0, p1, p2}
    , m_visible{true, true, true}
{
}

bool KaPointTripel::IsValid() const { return m_points[0] && m_points[1] && m_points[2]; }

bool KaPointTripel::IsInTripel(const KaPoint* point) const
{
    return point == m_points[0] || point == m_points[1] || point == m_points[2];
}
