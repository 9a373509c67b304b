#include "core/geometry/KaCadOrthoLine.h"

#include <cmath>

KaCadOrthoLine::KaCadOrthoLine(const KaPoint3d& a, const KaPoint3d& b) : result(b), m_a(a), m_b(b)
{
    const double g = a.Distance(b);
    if (g == 0)
        return;
    m_valid = true;
    const double cx = std::fabs(b.x() - a.x()) / g;
    const double cy = std::fabs(b.y() - a.y()) / g;
    const double cz = std::fabs(b.z() - a.z()) / g;
    // The two smaller differences are replaced by a's coordinates.
    if (cx < cy && cx < cz) {
        result.x() = a.x();
        if (cy < cz)
            result.y() = a.y();
        else
            result.z() = a.z();
    } else if (cy < cx && cy < cz) {
        result.y() = a.y();
        if (cz <= cx)
            result.z() = a.z();
        else
            result.x() = a.x();
    } else if (cx == cy && cz > cx) {
        // Equal x and y differences below the z difference: the line runs along z.
        result.x() = a.x();
        result.y() = a.y();
    } else {
        result.z() = a.z();
        if (cy <= cx)
            result.y() = a.y();
        else
            result.x() = a.x();
    }
}

KaCadOrthoLine::~KaCadOrthoLine() = default;
