#include "core/geometry/Ka3dSelectVolume.h"

#include <algorithm>

Ka3dSelectVolume::Ka3dSelectVolume() = default;

Ka3dSelectVolume::Ka3dSelectVolume(const Ka3dSelectVolume& other) = default;

Ka3dSelectVolume& Ka3dSelectVolume::operator=(const Ka3dSelectVolume& other) = default;

Ka3dSelectVolume& Ka3dSelectVolume::operator=(Ka3dSelectVolume&& other) noexcept = default;

Ka3dSelectVolume::~Ka3dSelectVolume() = default;

bool Ka3dSelectVolume::IsInSelectRange(double x, double y, double z) const
{
    if (m_mode != ModePyramid)
        return false;
    const double qx = x - m_apex.x();
    const double qy = y - m_apex.y();
    const double qz = z - m_apex.z();
    return std::all_of(std::begin(m_sides), std::end(m_sides),
                       [&](const KaPlane& side) { return side.FastDist(qx, qy, qz) >= 0; });
}
