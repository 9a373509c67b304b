#include "core/geometry/KaAlignedBoundingBox3d.h"

#include "core/geometry/KaDbgMessage.h"
#include "core/logging/KaDebugOutput.h"
#include "core/util/KaNumberText.h"

#include <cstdarg>

KaAlignedBoundingBox3d::KaAlignedBoundingBox3d(const KaAffinMap3d& map) { SetMap(map); }

void KaAlignedBoundingBox3d::SetMap(const KaAffinMap3d& map)
{
    m_map = map;
    m_inverse = KaAffinMap3d::Inv(map);
    m_box.Reset();
}

void KaAlignedBoundingBox3d::Update(const KaPoint3d& p) { m_box.Update(m_map * p); }

bool KaAlignedBoundingBox3d::IsInBox(const KaPoint3d& p) const { return m_box.IsInBox(m_map * p); }

KaPoint3d KaAlignedBoundingBox3d::GetPoint(int i) const
{
    KaPoint3d corner;
    if (i >= 0 && i < 8) {
        // Corners 1, 2, 5, 6 lie at x max; 2, 3, 6, 7 at y max; 4 to 7 at z max.
        const bool xMax = i % 4 == 1 || i % 4 == 2;
        const bool yMax = i % 4 >= 2;
        const bool zMax = i >= 4;
        corner = KaPoint3d(xMax ? m_box.Xmax() : m_box.Xmin(), yMax ? m_box.Ymax() : m_box.Ymin(),
                           zMax ? m_box.Zmax() : m_box.Zmin());
    }
    return m_inverse * corner;
}

void KaAlignedBoundingBox3d::Dbgprintf(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    KaDbgVMessage(format, args);
    va_end(args);
    const KaPoint3d min = m_inverse * KaPoint3d(m_box.Xmin(), m_box.Ymin(), m_box.Zmin());
    const KaPoint3d max = m_inverse * KaPoint3d(m_box.Xmax(), m_box.Ymax(), m_box.Zmax());
    dbgputs(StringPrintfC("KaAlignedBoundingBox3d min: %f %f %f", min.x(), min.y(), min.z()).c_str());
    dbgputs(StringPrintfC("KaAlignedBoundingBox3d max: %f %f %f", max.x(), max.y(), max.z()).c_str());
    dbgputs(StringPrintfC("  dx: %f, dy: %f, dz: %f", max.x() - min.x(), max.y() - min.y(), max.z() - min.z())
                .c_str());
}
