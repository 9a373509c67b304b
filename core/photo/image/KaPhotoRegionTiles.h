#pragma once
// The image region of a photo divided into nx by ny fields, the region taken as centred on the origin.

#include "core/KasoExport.h"

class KaPhoto;
class KaPoint;

class KASO_API KaPhotoRegionTiles {
public:
    // Width and height of the photo's image region with their halves; all 0 for a null photo.
    KaPhotoRegionTiles(const KaPhoto* photo, int nx, int ny);
    KaPhotoRegionTiles(const KaPhotoRegionTiles& other) = default;
    KaPhotoRegionTiles& operator=(const KaPhotoRegionTiles& other) = default;
    virtual ~KaPhotoRegionTiles();

    // The field of the point's x, y, each index kept within 0 ... n - 1. False, ix and iy 0, without fields
    // or for a region without extent.
    bool GetFieldIndex(int& ix, int& iy, const KaPoint* point) const;

private:
    double m_width = 0;
    double m_height = 0;
    double m_halfWidth = 0;
    double m_halfHeight = 0;
    double m_nx = 0;
    double m_ny = 0;
};
