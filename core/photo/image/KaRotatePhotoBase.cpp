/*
 * Adapts a photo's pixel region and pre transform after its displayed image was turned. The new
 * transform is the old one followed by a turn back, then a shift that puts the turned pixel of the
 * image origin at 0, 0 again.
 */
#include "core/photo/image/KaRotatePhotoBase.h"

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaRegion.h"
#include "core/photo/image/KaPhoto.h"

#include <utility>

KaRotatePhotoBase::KaRotatePhotoBase(KaPhoto* photo) { SetPhoto(photo); }

KaRotatePhotoBase::KaRotatePhotoBase(const KaRotatePhotoBase& other) = default;

KaRotatePhotoBase& KaRotatePhotoBase::operator=(const KaRotatePhotoBase& other) = default;

KaRotatePhotoBase::~KaRotatePhotoBase() = default;

void KaRotatePhotoBase::SetPhoto(KaPhoto* photo)
{
    m_photo = photo;
    m_rotation = photo ? photo->GetDigPictRot() : 0;
}

void KaRotatePhotoBase::AdjustAttributeDrawItem() {}

void KaRotatePhotoBase::AdjustReseauOrKaspTrafo(int /*unused*/, int quarterTurns)
{
    // The turn back, in quarter turns, and its cosine and sine.
    static constexpr int kBack[] = {0, 3, 2, 1};
    static constexpr double kCos[] = {1, 0, -1, 0};
    static constexpr double kSin[] = {0, 1, 0, -1};
    if (quarterTurns < 0 || quarterTurns > 3 || !m_photo)
        return;
    const int k = kBack[quarterTurns];
    if (k == 0 || m_photo->IsOrthoPhoto() || m_photo->GetActiveFlag() != KaPhotoActive)
        return;

    KaMatrix turn(3, 3);
    turn.SetIdent();
    turn.SetElem(1, 1, kCos[k]);
    turn.SetElem(1, 2, -kSin[k]);
    turn.SetElem(2, 1, kSin[k]);
    turn.SetElem(2, 2, kCos[k]);
    KaMatrix pre(3, 3);
    m_photo->GetReseauPreTrafo().BuildMatrix(&pre);
    // The pixel of the image origin, and the centre of the image before the turn.
    KaPoint origin(0, 0, 0);
    // Origin and centre must be taken here, before SetPixelRegion changes the region.
    m_photo->ConvertBiko(&origin, KaBikoInvPreTrafo);
    KaRegion region = m_photo->GetPixelRegion();
    const KaPoint centre = region.GetCenter();
    double sign = 1;
    if (k == 2) {
        // A half turn is its own inverse, whereas turning back a quarter is the negative of
        // turning forward, hence the sign. With centre x 50 and origin x 40, x is 10, turned -10,
        // and qx becomes 60, the mirror image of 40.
        sign = -1;
    } else {
        std::swap(region.GetUR().x, region.GetUR().y);
        m_photo->SetPixelRegion(region);
    }

    double x = centre.x - origin.x;
    double y = centre.y - origin.y;
    turn.PTrans2D(&x, &y);
    const KaPoint turnedCentre = m_photo->GetPixelRegion().GetCenter();
    // The turned pixel of the image origin, and where the turned pre transform puts it.
    double qx = turnedCentre.x + sign * x;
    double qy = turnedCentre.y + sign * y;
    // The right-hand factor acts first: pixel to image coordinates, then the turn back.
    const KaMatrix turned = turn * pre;
    turned.PTrans2D(&qx, &qy);
    KaMatrix shift(3, 3);
    shift.SetIdent();
    shift.SetElem(1, 3, -qx);
    shift.SetElem(2, 3, -qy);
    KaReseauTrafo trafo = m_photo->GetReseauPreTrafo();
    trafo.SetFromMatrix(shift * turned, KaTrafo2DHelmert);
    m_photo->SetReseauPreTrafo(trafo);
}
