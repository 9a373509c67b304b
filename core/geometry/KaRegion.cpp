#include "core/geometry/KaRegion.h"

#include "core/geometry/KaIntervall.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPointRWMask.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// Longest formatted text of DbgPrintf, without the terminator.
constexpr std::size_t kDebugTextSize = 1500;

const TKaFormatTable<eKaPointRWMask>& CornerColumns()
{
    static const eKaPointRWMask codes[] = {KaPointRWX, KaPointRWY, KaPointRWEnd};
    static const TKaFormatTable<eKaPointRWMask> table(codes);
    return table;
}

// One axis: the ranges [lo1, hi1] and [lo2, hi2], each lower end first, overlap or touch.
bool Meet(double lo1, double hi1, double lo2, double hi2)
{
    return lo1 <= lo2 ? !(lo2 > hi1) : !(lo1 > hi2);
}

} // namespace

KaRegion::KaRegion() = default;

KaRegion::KaRegion(double x1, double y1, double x2, double y2) : m_ll(0, x1, y1, 0), m_ur(0, x2, y2, 0) { Sort(); }

KaRegion::KaRegion(const KaPoint& p1, const KaPoint& p2) : m_ll(p1), m_ur(p2) { Sort(); }

KaRegion::KaRegion(const KaRegion& other) : m_ll(other.m_ll), m_ur(other.m_ur) {}

KaRegion& KaRegion::operator=(const KaRegion& other)
{
    m_ll = other.m_ll;
    m_ur = other.m_ur;
    return *this;
}

KaRegion::~KaRegion() = default;

void KaRegion::Set(double x1, double y1, double x2, double y2)
{
    m_ll.x = x1;
    m_ll.y = y1;
    m_ur.x = x2;
    m_ur.y = y2;
    Sort();
}

void KaRegion::Set(const KaRegion& other) { *this = other; }

void KaRegion::Sort()
{
    if (m_ll.x > m_ur.x)
        std::swap(m_ll.x, m_ur.x);
    if (m_ll.y > m_ur.y)
        std::swap(m_ll.y, m_ur.y);
}

void KaRegion::Get(double& x1, double& y1, double& x2, double& y2) const
{
    x1 = m_ll.x;
    y1 = m_ll.y;
    x2 = m_ur.x;
    y2 = m_ur.y;
}

double KaRegion::MaxDimension() const { return std::max(Width(), Height()); }

KaPoint KaRegion::GetCenter() const { return m_ll % m_ur; }

KaPoint KaRegion::GetUL() const { return KaPoint(0, m_ll.x, m_ur.y, 0); }

KaPoint KaRegion::GetLR() const { return KaPoint(0, m_ur.x, m_ll.y, 0); }

bool KaRegion::operator==(const KaRegion& other) const
{
    return m_ll.x == other.m_ll.x && m_ll.y == other.m_ll.y && m_ur.x == other.m_ur.x && m_ur.y == other.m_ur.y;
}

KaRegion KaRegion::operator+(const KaRegion& other) const
{
    KaRegion sum(*this);
    sum.m_ll.x += other.m_ll.x;
    sum.m_ll.y += other.m_ll.y;
    sum.m_ur.x += other.m_ur.x;
    sum.m_ur.y += other.m_ur.y;
    return sum;
}

KaRegion KaRegion::operator-(const KaRegion& other) const
{
    KaRegion difference(*this);
    difference.m_ll.x -= other.m_ll.x;
    difference.m_ll.y -= other.m_ll.y;
    difference.m_ur.x -= other.m_ur.x;
    difference.m_ur.y -= other.m_ur.y;
    return difference;
}

KaRegion& KaRegion::operator+=(double d)
{
    m_ll.x -= d;
    m_ll.y -= d;
    m_ur.x += d;
    m_ur.y += d;
    return *this;
}

KaRegion& KaRegion::operator-=(double d) { return *this += -d; }

bool KaRegion::Overlap(const KaRegion* other) const { return other && Overlap(*other); }

bool KaRegion::Overlap(const KaRegion& other) const
{
    return Meet(m_ll.x, m_ur.x, other.m_ll.x, other.m_ur.x) && Meet(m_ll.y, m_ur.y, other.m_ll.y, other.m_ur.y);
}

bool KaRegion::Overlap(const KaPoint* point) const { return point && Overlap(*point); }

bool KaRegion::Overlap(const KaPoint& point) const
{
    return m_ll.x <= point.x && point.x <= m_ur.x && m_ll.y <= point.y && point.y <= m_ur.y;
}

KaRegion KaRegion::Union(const KaRegion& other) const
{
    return KaRegion(std::min(m_ll.x, other.m_ll.x), std::min(m_ll.y, other.m_ll.y), std::max(m_ur.x, other.m_ur.x),
                    std::max(m_ur.y, other.m_ur.y));
}

KaRegion KaRegion::Intersect(const KaRegion& other) const
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    KaIntervall(x1, x2, m_ll.x, m_ur.x, other.m_ll.x, other.m_ur.x);
    KaIntervall(y1, y2, m_ll.y, m_ur.y, other.m_ll.y, other.m_ur.y);
    return KaRegion(x1, y1, x2, y2);
}

int KaRegion::Read(KaReaderObject* reader)
{
    m_ll.Read(reader, CornerColumns());
    return m_ur.Read(reader, CornerColumns());
}

std::ostream& KaRegion::Write(std::ostream& os) const { return os; }

bool KaRegion::ReadV9(CZipWrapper* zip)
{
    KaPoint ll(m_ll), ur(m_ur);
    if (!zip || !ll.ReadV9(zip) || !ur.ReadV9(zip))
        return false;
    m_ll = ll;
    m_ur = ur;
    return true;
}

bool KaRegion::WriteV9(CZipWrapper* zip) const { return zip && m_ll.WriteV9(zip) && m_ur.WriteV9(zip); }

void KaRegion::DbgPrintf(const char* format, ...) const
{
    if (format) {
        char text[kDebugTextSize + 1];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        dbgprintf("%s", text);
    }
    DbgPrintf();
}

void KaRegion::DbgPrintf() const
{
    dbgprintf("%.4f, %.4f, %.4f - %.4f, %.4f, %.4f dx : %.4f dy : %.4f", m_ll.x, m_ll.y, m_ll.z, m_ur.x, m_ur.y, m_ur.z,
              Width(), Height());
}

void ConvertUnit(KaRegion* region, eKaUnit from, eKaUnit to)
{
    if (!region)
        return;
    const double factor = GetUnitFactor(from, to);
    MultiplyKaPoint(&region->GetLL(), factor);
    MultiplyKaPoint(&region->GetUR(), factor);
}
