#include "core/geometry/KaLine.h"

#include "core/geometry/KaCounterClockwise.h"

#include <utility>

KaLine::KaLine(double x1, double y1, double z1, double x2, double y2, double z2)
    : m_start(0, x1, y1, z1), m_end(0, x2, y2, z2)
{
}

void KaLine::Adjust()
{
    if (m_start.x > m_end.x || m_start.y > m_end.y)
        std::swap(m_start, m_end);
}

bool KaIntersect(const KaLine& a, const KaLine& b)
{
    KaLine first(a), second(b);
    first.Adjust();
    second.Adjust();
    const KaPoint& a1 = first.GetStart();
    const KaPoint& a2 = first.GetEnd();
    const KaPoint& b1 = second.GetStart();
    const KaPoint& b2 = second.GetEnd();
    if (KaCounterClockwise(a1, a2, b2) * KaCounterClockwise(a1, a2, b1) > 0)
        return false;
    return KaCounterClockwise(b1, b2, a2) * KaCounterClockwise(b1, b2, a1) <= 0;
}
