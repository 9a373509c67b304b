/*
 * Keeps a mean and its total weight instead of the points. An update multiplies the mean by its
 * weight to get the sum back, changes the sum and divides by the new weight. A mean of weight 0,
 * as Reset leaves it, therefore adds nothing to the next sum.
 */
#include "core/geometry/KaCenterPoint3d.h"

#include "core/geometry/KaDbgMessage.h"
#include "core/logging/KaDebugOutput.h"
#include "core/util/KaNumberText.h"

#include <cstdarg>

KaCenterPoint3d& KaCenterPoint3d::Add(double x, double y, double z, std::int32_t n)
{
    const std::int32_t total = m_count + n;
    if (total == 0)
        return *this;
    // All three axes need the old weight, so m_count changes last. Mean 2 of weight 3 plus 6 of
    // weight 1: (3·2 + 1·6) / 4 = 3.
    m_x = (m_count * m_x + n * x) / total;
    m_y = (m_count * m_y + n * y) / total;
    m_z = (m_count * m_z + n * z) / total;
    m_count = total;
    return *this;
}

KaCenterPoint3d& KaCenterPoint3d::Add(const KaCenterPoint3d& other)
{
    std::int32_t total = m_count + other.m_count;
    if (total == 0)
        total = 1;
    m_x = (m_count * m_x + other.m_count * other.m_x) / total;
    m_y = (m_count * m_y + other.m_count * other.m_y) / total;
    m_z = (m_count * m_z + other.m_count * other.m_z) / total;
    m_count = total;
    return *this;
}

KaCenterPoint3d& KaCenterPoint3d::Subtract(double x, double y, double z)
{
    // At weight 1 the rest would be 0 and the divisions below would fail.
    if (m_count <= 1) {
        Reset(0, 0, 0);
        return *this;
    }
    const std::int32_t rest = m_count - 1;
    m_x = (m_count * m_x - x) / rest;
    m_y = (m_count * m_y - y) / rest;
    m_z = (m_count * m_z - z) / rest;
    m_count = rest;
    return *this;
}

void KaCenterPoint3d::Reset(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    m_count = 0;
}

void KaCenterPoint3d::Move(double dx, double dy, double dz)
{
    if (m_count == 0)
        return;
    m_x += dx;
    m_y += dy;
    m_z += dz;
}

void KaCenterPoint3d::DbgPrintf(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    KaDbgVMessage(format, args);
    va_end(args);
    dbgputs(StringPrintfC("m_iCount: %d, m_x %f, m_y %f, m_z %f", m_count, m_x, m_y, m_z).c_str());
}
