#pragma once
// What cameras and reseaus need of the photo they serve: its extents, its map from pixels to image
// coordinates ("Biko", millimetres of the image plane), its file name and its reseau reference. The photo
// implements it, so that these classes do not depend on the photo class.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaRegion.h"

#include <string>

class KaReseauDataDesc;

class KASO_API KaPhotoFrame {
public:
    virtual ~KaPhotoFrame();

    // Extent of the image in pixels.
    virtual KaRegion FramePixelRegion() const = 0;
    // Extent of the image in image coordinates.
    virtual KaRegion FrameImageRegion() const = 0;
    // The 3 x 3 projective map of pixel positions to image coordinates (the photo's reseau transforms).
    virtual KaMatrix FramePixelToImageMatrix() const = 0;
    // A pixel position counted from the top image row (y = pixel height − y of the pixel region) to image
    // coordinates, with every reseau transform of the photo.
    virtual void FramePixelToImage(double* x, double* y) const = 0;
    // The photo's image file, as its node name holds it.
    virtual std::wstring FrameFileName() const = 0;
    // The reseau the photo refers to.
    virtual const KaReseauDataDesc& FrameReseauData() const = 0;
};
