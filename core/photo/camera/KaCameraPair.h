#pragma once
// The pixel chain through which a camera corrects distortion: its distorted model (camera 0), the ideal
// pinhole of the same focal length and size (camera 1), and the photo's maps between image coordinates
// (millimetres) and pixels.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/photo/camera/KasoLibAutoCamera.h"

#include <memory>

class KaPhotoFrame;

class KASO_API KaCameraPair {
public:
    // Camera 1 is a "Pinhole" with camera 0's id, focal length and size. T2 is the photo's pixel-to-image
    // matrix and T1 its inverse; both the identity without a photo. Null when that matrix has no inverse.
    static std::unique_ptr<KaCameraPair> Make(const KasoLibAuto::Camera& distorted, const KaPhotoFrame* photo);

    // Measured to corrected image coordinates: T1, pixel y flipped, camera 0 to normalised, camera 1 back
    // to pixels, y flipped back, T2. A point that T2 sends to infinity stays in pixels.
    void Correct(double& x, double& y) const;
    // Corrected to measured image coordinates: the same chain with the two cameras exchanged.
    void Distort(double& x, double& y) const;

    const KasoLibAuto::Camera& Distorted() const { return m_distorted; }
    const KasoLibAuto::Camera& Ideal() const { return m_ideal; }
    const KaMatrix& ImageToPixel() const { return m_t1; }
    const KaMatrix& PixelToImage() const { return m_t2; }

private:
    KaCameraPair(const KasoLibAuto::Camera& distorted, const KaMatrix& pixelToImage, const KaMatrix& imageToPixel);
    void Chain(const KasoLibAuto::Camera& from, const KasoLibAuto::Camera& to, double& x, double& y) const;

    KasoLibAuto::Camera m_distorted;
    KasoLibAuto::Camera m_ideal;
    KaMatrix m_t1;
    KaMatrix m_t2;
};
