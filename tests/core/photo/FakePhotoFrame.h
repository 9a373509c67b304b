#pragma once
// A photo as the camera and reseau classes see it: a 4000 x 3000 pixel image of 6 µm pixels whose image
// coordinates (millimetres, y upwards) have their origin at the image centre.

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaRegion.h"
#include "core/photo/image/KaPhotoFrame.h"
#include "core/photo/reseau/KaReseauDataDesc.h"

#include <string>

class FakePhotoFrame : public KaPhotoFrame {
public:
    FakePhotoFrame()
    {
        const double m[9] = {0.006, 0, -12, 0, 0.006, -9, 0, 0, 1};
        matrix.Set(m, 3, 3);
    }

    KaRegion FramePixelRegion() const override { return pixels; }
    KaRegion FrameImageRegion() const override { return image; }
    KaMatrix FramePixelToImageMatrix() const override { return matrix; }
    void FramePixelToImage(double* x, double* y) const override
    {
        *y = pixels.Height() - *y;
        matrix.PTrans2D(x, y);
    }
    std::wstring FrameFileName() const override { return fileName; }
    const KaReseauDataDesc& FrameReseauData() const override { return reseau; }

    KaRegion pixels{0, 0, 4000, 3000};
    KaRegion image{-12, -9, 12, 9};
    KaMatrix matrix{3, 3};
    std::wstring fileName = L"C:\\Bilder\\Nord.Wand\\IMG_0012.JPG";
    KaReseauDataDesc reseau;
};
