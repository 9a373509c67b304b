/*
 * Carries a point between measured and corrected image coordinates by projecting it through two
 * camera models in turn. Make prepares both matrices once, and Correct and Distort share one chain
 * that differs only in which camera comes first.
 */
#include "core/photo/camera/KaCameraPair.h"

#include "core/photo/camera/KasoLibAutoCameraModels.h"
#include "core/photo/image/KaPhotoFrame.h"

std::unique_ptr<KaCameraPair> KaCameraPair::Make(const KasoLibAuto::Camera& distorted, const KaPhotoFrame* photo)
{
    KaMatrix pixelToImage(3, 3);
    pixelToImage.SetIdent();
    if (photo)
        pixelToImage = photo->FramePixelToImageMatrix();
    KaMatrix imageToPixel(pixelToImage);
    int status = 0;
    // Invert works in place, hence the copy; a singular matrix ends in a null pair, which callers
    // must test.
    imageToPixel.Invert(&status);
    if (status != 0)
        return nullptr;
    return std::unique_ptr<KaCameraPair>(new KaCameraPair(distorted, pixelToImage, imageToPixel));
}

KaCameraPair::KaCameraPair(const KasoLibAuto::Camera& distorted, const KaMatrix& pixelToImage,
                           const KaMatrix& imageToPixel)
    : m_distorted(distorted)
    , m_t1(imageToPixel)
    , m_t2(pixelToImage)
{
    m_ideal.SetModel(KasoLibAuto::kPinhole, distorted.FocalLength(), distorted.width, distorted.height);
    m_ideal.cameraId = distorted.cameraId;
}

void KaCameraPair::Correct(double& x, double& y) const { Chain(m_distorted, m_ideal, x, y); }

void KaCameraPair::Distort(double& x, double& y) const { Chain(m_ideal, m_distorted, x, y); }

void KaCameraPair::Chain(const KasoLibAuto::Camera& from, const KasoLibAuto::Camera& to, double& x, double& y) const
{
    // Both cameras have this height, so one value serves both flips. At height 4000, y = 1000
    // becomes 3000 before the projection, and the second flip undoes the first.
    const double height = static_cast<double>(m_distorted.height);
    m_t1.PTrans2D(&x, &y);
    y = height - y;
    const auto pixel = to.WorldToImage(from.ImageToWorld({x, y}));
    x = pixel[0];
    y = height - pixel[1];
    m_t2.PTrans2D(&x, &y);
}
