/*
 * Finds the grid field in which an image point lies. The constructor copies the region's size, so
 * later changes to the photo's region are not seen.
 */
#include "core/photo/image/KaPhotoRegionTiles.h"

#include "core/photo/image/KaPhoto.h"

#include <algorithm>
#include <cmath>

namespace {

int Field(double value, double half, double size, double n)
{
    // With size 100, half 50 and n 4, value 10 gives field 2; value 50 gives 4, which is clamped
    // to 3. Clamping before the cast keeps huge values within int.
    const double index = std::floor((value + half) * n / size);
    if (std::isnan(index))
        return 0;
    return static_cast<int>(std::clamp(index, 0.0, n - 1));
}

} // namespace

KaPhotoRegionTiles::KaPhotoRegionTiles(const KaPhoto* photo, int nx, int ny)
{
    if (!photo)
        return;
    const KaRegion& region = photo->GetBikoRegion();
    m_width = region.Width();
    m_height = region.Height();
    m_halfWidth = m_width / 2;
    m_halfHeight = m_height / 2;
    m_nx = nx;
    m_ny = ny;
}

KaPhotoRegionTiles::~KaPhotoRegionTiles() = default;

bool KaPhotoRegionTiles::GetFieldIndex(int& ix, int& iy, const KaPoint* point) const
{
    ix = iy = 0;
    if (!point || !(m_nx >= 1 && m_ny >= 1 && m_width > 0 && m_height > 0))
        return false;
    ix = Field(point->x, m_halfWidth, m_width, m_nx);
    iy = Field(point->y, m_halfHeight, m_height, m_ny);
    return true;
}
