#include "core/geometry/KaBoundingBox3d.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaDbgMessage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>

namespace {

// The intervals [a1, a2] and [b1, b2], each in either order, overlap.
bool OverlapAxis(double a1, double a2, double b1, double b2, bool touch)
{
    const double lo1 = std::min(a1, a2);
    const double hi1 = std::max(a1, a2);
    const double lo2 = std::min(b1, b2);
    const double hi2 = std::max(b1, b2);
    if (lo2 >= lo1)
        return lo2 <= hi1 && (touch || lo2 != hi1);
    return lo1 <= hi2 && (touch || lo1 != hi2);
}

// min + d, no further than max.
void MoveMin(double& min, double max, double d)
{
    min += d;
    if (min >= max)
        min = max;
}

// max + d, no further than min.
void MoveMax(double min, double& max, double d)
{
    max += d;
    if (min >= max)
        max = min;
}

} // namespace

KaBoundingBox3d::KaBoundingBox3d() { Reset(); }

KaBoundingBox3d::KaBoundingBox3d(const KaPoint3d& p1, const KaPoint3d& p2)
    : KaBoundingBox3d(p1.x(), p1.y(), p1.z(), p2.x(), p2.y(), p2.z())
{
}

KaBoundingBox3d::KaBoundingBox3d(double x1, double y1, double z1, double x2, double y2, double z2)
    : m_xmin(std::min(x1, x2)), m_ymin(std::min(y1, y2)), m_zmin(std::min(z1, z2)), m_xmax(std::max(x1, x2)),
      m_ymax(std::max(y1, y2)), m_zmax(std::max(z1, z2))
{
}

void KaBoundingBox3d::Reset()
{
    m_xmin = m_ymin = m_zmin = DBL_MAX;
    m_xmax = m_ymax = m_zmax = -DBL_MAX;
    m_count = 0;
}

bool KaBoundingBox3d::IsValid() const
{
    return m_xmin != DBL_MAX && m_ymin != DBL_MAX && m_zmin != DBL_MAX && m_xmax != -DBL_MAX && m_ymax != -DBL_MAX
           && m_zmax != -DBL_MAX;
}

void KaBoundingBox3d::Update(double x, double y, double z)
{
    m_xmin = std::min(m_xmin, x);
    m_ymin = std::min(m_ymin, y);
    m_zmin = std::min(m_zmin, z);
    m_xmax = std::max(m_xmax, x);
    m_ymax = std::max(m_ymax, y);
    m_zmax = std::max(m_zmax, z);
    ++m_count;
}

KaBoundingBox3d& KaBoundingBox3d::Union(const KaBoundingBox3d& box)
{
    if (!box.IsValid())
        return *this;
    m_xmin = std::min(m_xmin, box.m_xmin);
    m_ymin = std::min(m_ymin, box.m_ymin);
    m_zmin = std::min(m_zmin, box.m_zmin);
    m_xmax = std::max(m_xmax, box.m_xmax);
    m_ymax = std::max(m_ymax, box.m_ymax);
    m_zmax = std::max(m_zmax, box.m_zmax);
    ++m_count;
    return *this;
}

void KaBoundingBox3d::AddFrame(double dx, double dy, double dz)
{
    m_xmin -= dx;
    m_ymin -= dy;
    m_zmin -= dz;
    m_xmax += dx;
    m_ymax += dy;
    m_zmax += dz;
}

void KaBoundingBox3d::Scale(double s)
{
    for (double* v : {&m_xmin, &m_ymin, &m_zmin, &m_xmax, &m_ymax, &m_zmax})
        *v *= s;
}

void KaBoundingBox3d::Move(double dx, double dy, double dz)
{
    if (!IsValid())
        return;
    m_xmin += dx;
    m_ymin += dy;
    m_zmin += dz;
    m_xmax += dx;
    m_ymax += dy;
    m_zmax += dz;
}

void KaBoundingBox3d::MoveXmin(double d) { MoveMin(m_xmin, m_xmax, d); }
void KaBoundingBox3d::MoveYmin(double d) { MoveMin(m_ymin, m_ymax, d); }
void KaBoundingBox3d::MoveZmin(double d) { MoveMin(m_zmin, m_zmax, d); }
void KaBoundingBox3d::MoveXmax(double d) { MoveMax(m_xmin, m_xmax, d); }
void KaBoundingBox3d::MoveYmax(double d) { MoveMax(m_ymin, m_ymax, d); }
void KaBoundingBox3d::MoveZmax(double d) { MoveMax(m_zmin, m_zmax, d); }

double KaBoundingBox3d::GetMax() const { return std::max({GetXSize(), GetYSize(), GetZSize()}); }

double KaBoundingBox3d::GetMin() const { return std::min({GetXSize(), GetYSize(), GetZSize()}); }

double KaBoundingBox3d::GetVol() const { return GetXSize() * GetYSize() * GetZSize(); }

KaPoint3d KaBoundingBox3d::Center() const
{
    if (!IsValid())
        return {};
    return {(m_xmin + m_xmax) / 2, (m_ymin + m_ymax) / 2, (m_zmin + m_zmax) / 2};
}

void KaBoundingBox3d::GetMinMaxPoints(KaPoint3d& pmin, KaPoint3d& pmax) const
{
    pmin.x() = m_xmin;
    pmin.y() = m_ymin;
    pmin.z() = m_zmin;
    pmax.x() = m_xmax;
    pmax.y() = m_ymax;
    pmax.z() = m_zmax;
}

bool KaBoundingBox3d::OverlapXY(const KaBoundingBox3d& box, bool touch) const
{
    return OverlapAxis(m_xmin, m_xmax, box.m_xmin, box.m_xmax, touch)
           && OverlapAxis(m_ymin, m_ymax, box.m_ymin, box.m_ymax, touch);
}

bool KaBoundingBox3d::OverlapXZ(const KaBoundingBox3d& box, bool touch) const
{
    return OverlapAxis(m_xmin, m_xmax, box.m_xmin, box.m_xmax, touch)
           && OverlapAxis(m_zmin, m_zmax, box.m_zmin, box.m_zmax, touch);
}

bool KaBoundingBox3d::OverlapYZ(const KaBoundingBox3d& box, bool touch) const
{
    return OverlapAxis(m_ymin, m_ymax, box.m_ymin, box.m_ymax, touch)
           && OverlapAxis(m_zmin, m_zmax, box.m_zmin, box.m_zmax, touch);
}

bool KaBoundingBox3d::Overlap(const KaBoundingBox3d& box, bool touch) const
{
    return OverlapXY(box, touch) && OverlapXZ(box, touch);
}

bool KaBoundingBox3d::CheckMax(const KaBoundingBox3d& box) const
{
    const bool encloses = m_xmin < box.m_xmin && m_ymin < box.m_ymin && m_zmin < box.m_zmin && box.m_xmax < m_xmax
                          && box.m_ymax < m_ymax && box.m_zmax < m_zmax;
    return !encloses;
}

bool KaBoundingBox3d::SameSize(const KaBoundingBox3d& box, double rel) const
{
    if (!IsValid() || !box.IsValid())
        return false;
    const double limit = rel * std::max(GetMax(), box.GetMax());
    return std::fabs(GetXSize() - box.GetXSize()) <= limit && std::fabs(GetYSize() - box.GetYSize()) <= limit
           && std::fabs(GetZSize() - box.GetZSize()) <= limit;
}

bool KaBoundingBox3d::WriteV9(CZipWrapper* zip) const
{
    if (!zip)
        return false;
    for (double v : {m_xmin, m_ymin, m_zmin, m_xmax, m_ymax, m_zmax}) {
        if (!zip->WriteValue(v))
            return false;
    }
    return zip->WriteValue(m_count);
}

bool KaBoundingBox3d::ReadV9(CZipWrapper* zip)
{
    double values[6];
    std::uint32_t count = 0;
    if (!zip)
        return false;
    for (double& v : values) {
        if (!zip->ReadValue(v))
            return false;
    }
    if (!zip->ReadValue(count))
        return false;
    m_xmin = values[0];
    m_ymin = values[1];
    m_zmin = values[2];
    m_xmax = values[3];
    m_ymax = values[4];
    m_zmax = values[5];
    m_count = count;
    return true;
}

void KaBoundingBox3d::DbgPrintf(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    KaDbgVMessage(format, args);
    va_end(args);
}
