#include "core/geometry/KaRegion.h"

#include "core/points/KaPointRWMask.h"
#include "core/points/TKaFormatTable.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace {

constexpr eKaPointRWMask kCornerColumns[] = {KaPointRWX, KaPointRWY, KaPointRWEnd};

} // namespace

KaRegion::KaRegion(double x1, double y1, double x2, double y2)
    : m_first(0, x1, y1)
    , m_second(0, x2, y2)
{
    Sort();
}

KaRegion::KaRegion(const KaPoint& first, const KaPoint& second)
    : m_first(first)
    , m_second(second)
{
    Sort();
}

void KaRegion::Set(double x1, double y1, double x2, double y2)
{
    m_first.x = x1;
    m_first.y = y1;
    m_second.x = x2;
    m_second.y = y2;
    Sort();
}

void KaRegion::Sort()
{
    if (m_first.x > m_second.x)
        std::swap(m_first.x, m_second.x);
    if (m_first.y > m_second.y)
        std::swap(m_first.y, m_second.y);
}

void KaRegion::Get(double* x1, double* y1, double* x2, double* y2) const
{
    *x1 = m_first.x;
    *y1 = m_first.y;
    *x2 = m_second.x;
    *y2 = m_second.y;
}

double KaRegion::MaxDimension() const { return std::max(Width(), Height()); }

KaPoint KaRegion::GetCenter() const { return m_first % m_second; }

KaPoint KaRegion::GetUL() const { return KaPoint(0, m_first.x, m_second.y); }

KaPoint KaRegion::GetLR() const { return KaPoint(0, m_second.x, m_first.y); }

bool KaRegion::operator==(const KaRegion& other) const
{
    return m_first.x == other.m_first.x && m_first.y == other.m_first.y && m_second.x == other.m_second.x
           && m_second.y == other.m_second.y;
}

bool KaRegion::Overlap(const KaPoint* point) const
{
    if (!point)
        return false;
    return std::min(m_first.x, m_second.x) <= point->x && point->x <= std::max(m_first.x, m_second.x)
           && std::min(m_first.y, m_second.y) <= point->y && point->y <= std::max(m_first.y, m_second.y);
}

bool KaRegion::Overlap(const KaRegion* other) const
{
    if (!other)
        return false;
    // Per axis the region starting first must reach the other's start.
    const auto separated = [](double aLow, double aHigh, double bLow, double bHigh) {
        return aLow <= bLow ? bLow > aHigh : aLow > bHigh;
    };
    return !separated(m_first.x, m_second.x, other->m_first.x, other->m_second.x)
           && !separated(m_first.y, m_second.y, other->m_first.y, other->m_second.y);
}

KaRegion KaRegion::Union(const KaRegion& other) const
{
    return KaRegion(std::min(m_first.x, other.m_first.x), std::min(m_first.y, other.m_first.y),
                    std::max(m_second.x, other.m_second.x), std::max(m_second.y, other.m_second.y));
}

int KaRegion::Read(KaReaderObject* reader)
{
    const TKaFormatTable<eKaPointRWMask> columns(kCornerColumns);
    m_first.Read(reader, columns);
    return m_second.Read(reader, columns);
}

std::ostream& KaRegion::Write(std::ostream& os) const { return os; }

bool KaRegion::ReadV9(CZipWrapper* zip)
{
    KaPoint first;
    KaPoint second;
    if (!first.ReadV9(zip) || !second.ReadV9(zip))
        return false;
    m_first = first;
    m_second = second;
    return true;
}

bool KaRegion::WriteV9(CZipWrapper* zip) const { return m_first.WriteV9(zip) && m_second.WriteV9(zip); }
