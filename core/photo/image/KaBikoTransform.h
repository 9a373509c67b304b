#pragma once
// One conversion of one photo between pixel, image ("Biko", millimetres of the image plane), corrected
// image and object coordinates, prepared once and applied to many points.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"
#include "core/photo/reseau/KaReseauTrafo.h"

#include <cstdint>
#include <memory>

class KaCamera;
class KaPhoto;
class KaPoint;
class KaPoint3d;
class KaPointList;
class _MVector;

// What a conversion does. Pixel and image coordinates are 2D (z stays); object points are 3D.
enum eConvertBikoMode : std::int32_t {
    KaBikoPreTrafo = 1,        // pixel through the pre transform only
    KaBikoPixelToBiko = 2,     // pixel to image coordinates (pre, then main reseau transform)
    KaBikoMainTrafo = 3,       // main reseau transform only
    KaBikoPixelToAdjusted = 4, // pixel to distortion-corrected image coordinates
    KaBikoAdjust = 5,          // distortion correction only
    KaBikoToPixel = 6,         // image coordinates to pixel (inverse of 2)
    KaBikoInvPreTrafo = 7,     // inverse of the pre transform, to pixel
    KaBikoInvMainTrafo = 8,    // inverse of the main transform
    KaBikoInvAdjust = 9,       // corrected to raw image coordinates
    KaBikoAdjustedToPixel = 10, // corrected image coordinates to pixel
    KaBikoObjectToIdeal = 11,  // object point to ideal image coordinates
    KaBikoObjectToBiko = 12,   // object point to raw (distorted) image coordinates
    KaBikoObjectToPixel = 13,  // object point to pixel
};

class KASO_API KaBikoTransform {
public:
    // No photo: converts nothing.
    KaBikoTransform();
    KaBikoTransform(const KaBikoTransform& other);
    // See Set.
    KaBikoTransform(const KaPhoto* photo, eConvertBikoMode mode, bool flip);
    KaBikoTransform& operator=(const KaBikoTransform& other);
    virtual ~KaBikoTransform();

    // Prepares the conversion from the photo's reseau transforms, pixel region, orientation and camera as
    // they are now. With flip the pixel side counts y from the other edge (H - y). The photo must outlive
    // the transform for the object modes 11 to 13, which read its orientation when converting.
    void Set(const KaPhoto* photo, eConvertBikoMode mode, bool flip);

    // Converts x, y (and for modes 11 to 13 the object point x, y, z, giving z = 0). False when the
    // conversion failed: no photo, a reseau matrix without inverse or a point it sends to infinity, a
    // camera that does not correct or undo the point (no camera, a kind without correction, a point
    // outside its inverse table), or with flip an object point that falls within a pixel of the image's
    // edge. A mode outside the table changes nothing. After a failed step the values keep what the steps
    // before it made of them.
    bool Transform(double* x, double* y, double* z) const;
    bool Transform(KaPoint* point) const;
    bool Transform(_MVector& point) const;
    // Its first three elements (two for a vector of length 2).
    bool Transform(KaVector& vector) const;
    // Every point; nothing for null.
    void Transform(KaPointList* list) const;

    // The object point lies within 120 degrees of the viewing direction of the photo, as it was oriented
    // when set (always for a photo that was not oriented).
    bool IsInPhotoView(double x, double y, double z) const;

    const KaPhoto* GetPhoto() const { return m_photo; }
    const KaMatrix& GetTransformation() const { return m_matrix; }
    bool IsPolyTrafo() const { return m_polynomial; }
    eConvertBikoMode GetMode() const { return m_mode; }
    bool IsFlip() const { return m_flip; }

private:
    // Collinearity of modes 11 to 13.
    bool ObjectToImage(double* x, double* y, double* z) const;
    // The pixel-side flip y = H - y.
    void Flip(double* y) const;

    const KaPhoto* m_photo = nullptr;
    KaMatrix m_matrix{3, 3};
    // False when the matrix the mode needs has no inverse.
    bool m_matrixValid = true;
    bool m_polynomial = false;
    KaReseauTrafo m_mainPolynomial;
    KaReseauTrafo m_inversePolynomial;
    eConvertBikoMode m_mode = KaBikoPixelToBiko;
    bool m_flip = false;
    double m_width = 0;  // pixels
    double m_height = 0; // pixels
    // Unit vector R · (0, 0, 1) of an oriented photo (backwards from the camera); zero until set.
    KaVector m_viewAxis{3};
    // The photo's camera as it was when set, for the modes that correct or undo distortion.
    std::unique_ptr<KaCamera> m_camera;
};
