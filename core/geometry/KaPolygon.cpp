#include "core/geometry/KaPolygon.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaLine.h"
#include "core/geometry/KaRegion.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPointRWMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The columns of the text form of a mode; null for the list's default.
const eKaPointRWMask* ModeColumns(KAPolygonMode mode)
{
    static const eKaPointRWMask xy[] = {KaPointRWX, KaPointRWY, KaPointRWEnd};
    static const eKaPointRWMask idXy[] = {KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWEnd};
    static const eKaPointRWMask xyz[] = {KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};
    static const eKaPointRWMask idXyz[] = {KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};
    switch (mode) {
    case KAPolygon2D:
        return xy;
    case KAPolygon2DId:
        return idXy;
    case KAPolygon3D:
        return xyz;
    case KAPolygon3DId:
        return idXyz;
    }
    return nullptr;
}

bool Is2D(KAPolygonMode mode) { return mode == KAPolygon2D || mode == KAPolygon2DId; }

bool Is3D(KAPolygonMode mode) { return mode == KAPolygon3D || mode == KAPolygon3DId; }

} // namespace

KaPolygon::KaPolygon(KAPolygonMode mode) : m_mode(mode) {}

KaPolygon::KaPolygon(const KaPointList* list, KAPolygonMode mode) : m_mode(mode) { AddPoint(list); }

KaPolygon::KaPolygon(const KaRegion& region) : m_mode(KAPolygon2D) { MakePolygon(region.GetLL(), region.GetUR()); }

KaPolygon::KaPolygon(const KaPoint& p1, const KaPoint& p2, KAPolygonMode mode) : m_mode(mode) { MakePolygon(p1, p2); }

KaPolygon::KaPolygon(const KaPolygon& other)
    : m_mode(other.m_mode), m_min(other.m_min), m_max(other.m_max), m_points(other.m_points)
{
}

KaPolygon& KaPolygon::operator=(const KaPolygon& other)
{
    if (&other == this)
        return *this;
    m_mode = other.m_mode;
    m_min = other.m_min;
    m_max = other.m_max;
    m_points = other.m_points;
    return *this;
}

KaPolygon::~KaPolygon() = default;

bool KaPolygon::AddPoint(const KaPoint& point)
{
    if (m_points.Count() > 0) {
        UpdateMinMax(point);
    } else {
        m_min = point;
        m_max = point;
    }
    m_points.Add(point);
    return true;
}

bool KaPolygon::AddPoint(const KaPointList* list)
{
    if (list) {
        for (const KaPoint* point = list->First(); point; point = point->NextConst())
            AddPoint(*point);
    }
    return true;
}

void KaPolygon::UpdateMinMax(const KaPoint& point)
{
    m_min.x = std::min(m_min.x, point.x);
    m_min.y = std::min(m_min.y, point.y);
    m_min.z = std::min(m_min.z, point.z);
    m_max.x = std::max(m_max.x, point.x);
    m_max.y = std::max(m_max.y, point.y);
    m_max.z = std::max(m_max.z, point.z);
}

void KaPolygon::UpdateMinMax()
{
    const KaPoint* first = m_points.First();
    if (!first)
        return;
    m_min = *first;
    m_max = *first;
    for (const KaPoint* point = first; point; point = point->NextConst())
        UpdateMinMax(*point);
}

void KaPolygon::MakePolygon(const KaPoint& p1, const KaPoint& p2)
{
    m_min = p1;
    m_max = p2;
    UpdateMinMax(p1);
    UpdateMinMax(p2);
    m_points.Add(KaPoint(0, m_min.x, m_min.y, 0));
    m_points.Add(KaPoint(0, m_max.x, m_min.y, 0));
    m_points.Add(KaPoint(0, m_max.x, m_max.y, 0));
    m_points.Add(KaPoint(0, m_min.x, m_max.y, 0));
    m_points.Renumber(1, nullptr, 1);
}

KaRegion KaPolygon::GetRegion() const { return KaRegion(m_min, m_max); }

double KaPolygon::Boxvol() const { return Is3D(m_mode) ? Width() * Height() * Deep() : Width() * Height(); }

double KaPolygon::Area(bool) const
{
    if (m_points.Count() < 3)
        return -1;
    double sum = 0;
    for (const KaPoint* p = m_points.First(); p; p = p->NextConst()) {
        const KaPoint* next = p->NextConst() ? p->NextConst() : m_points.First();
        sum += (next->x - p->x) * (next->y + p->y) * 0.5;
    }
    return std::fabs(sum);
}

double KaPolygon::Length(bool closed) const
{
    const int count = m_points.Count();
    if (count < 2)
        return -1;
    double length = 0;
    for (const KaPoint* p = m_points.First(); p->NextConst(); p = p->NextConst())
        length += p->Distance(*p->NextConst());
    const KaPoint& first = *m_points.First();
    const KaPoint& last = *m_points.Last();
    if (closed && count > 2 && (first.x != last.x || first.y != last.y || first.z != last.z))
        length += last.Distance(first);
    return length;
}

KaPoint KaPolygon::Center() const
{
    KaPoint centre;
    const int count = m_points.Count();
    if (count == 0)
        return centre;
    for (const KaPoint* p = m_points.First(); p; p = p->NextConst()) {
        centre.x += p->x;
        centre.y += p->y;
        centre.z += p->z;
    }
    centre.x /= count;
    centre.y /= count;
    centre.z /= count;
    return centre;
}

bool KaPolygon::IsInBox(const KaPoint& point) const
{
    const bool inXy = m_min.x <= point.x && point.x <= m_max.x && m_min.y <= point.y && point.y <= m_max.y;
    if (Is3D(m_mode))
        return inXy && m_min.z <= point.z && point.z <= m_max.z;
    return Is2D(m_mode) && inXy;
}

bool KaPolygon::Overlap(const KaPoint* point) const { return point && Overlap(*point); }

bool KaPolygon::Overlap(const KaPoint& point) const
{
    const bool inBox = IsInBox(point);
    if (!inBox || !Is2D(m_mode) || m_points.Count() == 0)
        return inBox;

    const double farX = std::fabs(2 * (m_max.x - m_min.x)) + std::fabs(m_max.x);
    const KaLine ray(point.x, point.y, point.z, farX, point.y, point.z);

    // The ring from the lowest vertex (the last of equally low ones), led by the vertex before it.
    std::vector<const KaPoint*> ring;
    for (const KaPoint* p = m_points.First(); p; p = p->NextConst())
        ring.push_back(p);
    std::size_t lowest = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        if (ring[i]->y <= ring[lowest]->y)
            lowest = i;
    }
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(lowest), ring.end());
    ring.insert(ring.begin(), ring.back());

    int crossings = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const KaPoint& a = *ring[i];
        const KaPoint& b = *ring[i + 1];
        if (KaIntersect(KaLine(a.x, a.y, a.z, b.x, b.y, b.z), ray))
            ++crossings;
    }
    return crossings % 2 == 1;
}

int KaPolygon::Read(KaReaderObject* reader)
{
    const eKaPointRWMask* columns = ModeColumns(m_mode);
    KaPointList read = columns ? KaPointList(TKaFormatTable<eKaPointRWMask>(columns)) : KaPointList();
    read.Read(reader);
    m_points.Destroy();
    if (read.Count() == 2) {
        MakePolygon(*read.First(), *read.Last());
        return 1;
    }
    m_min = read.First() ? *read.First() : KaPoint();
    m_max = m_min;
    AddPoint(&read);
    return 1;
}

std::ostream& KaPolygon::Write(std::ostream& os) const { return os; }

bool KaPolygon::ReadV9(CZipWrapper* zip)
{
    std::int32_t mode = 0;
    KaPoint min, max;
    KaPointList points;
    if (!zip || !zip->ReadValue(mode) || !min.ReadV9(zip) || !max.ReadV9(zip) || !points.ReadV9(zip))
        return false;
    m_mode = static_cast<KAPolygonMode>(mode);
    m_min = min;
    m_max = max;
    m_points = points;
    return true;
}

bool KaPolygon::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(static_cast<std::int32_t>(m_mode)) && m_min.WriteV9(zip) && m_max.WriteV9(zip) &&
           m_points.WriteV9(zip);
}

void KaPolygon::DbgPrintf(const char* label, bool withPoints) const
{
    if (label)
        dbgprintf("%s", label);
    dbgprintf("KaPolygon:: Size %d; Min %f %f %f; Max %f %f %f", m_points.Count(), m_min.x, m_min.y, m_min.z, m_max.x,
              m_max.y, m_max.z);
    if (withPoints)
        m_points.DbgPrintf("Points: ");
}
