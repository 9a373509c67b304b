#pragma once
// A rectified plane: the border of a plane rectification in its photo, in image coordinates, as a pixel
// rectangle and, as the polygon itself, in corrected image coordinates mapped by the border matrix.
// Photo and rectification are borrowed and must outlive the plane.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPolygon.h"
#include "core/geometry/KaRegion.h"
#include "core/objects/KaListnode.h"
#include "core/photo/image/KaBikoTransform.h"

#include <cstdint>

class KaKaspTrafo;
class KaPhoto;

class KASO_API KaRectPlane : public KaListnode, public KaPolygon {
public:
    // Prepares the photo's map from image coordinates to pixels, then CalcKaspPolygonBiko.
    KaRectPlane(KaPhoto* photo, KaKaspTrafo* kasp);

    // The image border := KaGetKaspBikoPoints; the pixel rectangle := (0, 0) to the extent of the border's
    // corners in pixels.
    void CalcKaspPolygonBiko();
    // Appends every point of the image border, corrected for distortion when the rectification
    // compensates it, then mapped projectively by the border matrix (left as it is where that cannot map
    // it), to this polygon.
    void CalcKaspBorder();

    KaPhoto* GetPhoto() const { return m_photo; }
    // 0 without a photo, resp. rectification.
    unsigned int GetPhotoId() const;
    KaKaspTrafo* GetKaspTrafo() const { return m_kasp; }
    unsigned int GetKaspId() const;
    // The rectification's H; the identity without one.
    KaMatrix GetKaspMat() const;
    // The rectification's valid region; an empty polygon without one.
    KaPolygon GetKaspRangeBiko() const;
    const KaPolygon& GetImageBorder() const { return m_imageBorder; }
    const KaRegion& PixelRect() const { return m_pixelRect; }
    // Image coordinates to pixels, mode 6 without flip.
    const KaBikoTransform& GetTransform() const { return m_toPixel; }
    // The inverse of the transform's matrix (pixels to image coordinates); the identity for a polynomial
    // main reseau transform.
    const KaMatrix& GetMatrix() const { return m_matrix; }
    // The identity; no operation sets it.
    const KaMatrix& GetSecondMatrix() const { return m_secondMatrix; }
    // Zero; no operation sets it, so CalcKaspBorder leaves the border in corrected image coordinates.
    const KaMatrix& GetBorderMatrix() const { return m_borderMatrix; }
    std::int32_t GetGroup() const { return m_group; }
    std::int32_t SetGroup(std::int32_t group) { return m_group = group; }

private:
    KaPolygon m_imageBorder{KAPolygon2D};
    KaRegion m_pixelRect;
    KaBikoTransform m_toPixel;
    KaMatrix m_matrix{3, 3};
    KaMatrix m_secondMatrix{3, 3};
    KaMatrix m_borderMatrix{3, 3};
    KaPhoto* m_photo;
    KaKaspTrafo* m_kasp;
    std::int32_t m_group = 0;
};
