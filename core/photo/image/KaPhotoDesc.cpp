/*
 * Reduces a photo to its id and two kind flags, tolerating null.
 */
#include "core/photo/image/KaPhotoDesc.h"

#include "core/photo/image/KaPhoto.h"

void KaPhotoDesc::Set(const KaPhoto* photo)
{
    isOrthoPhoto = photo && photo->IsOrthoPhoto();
    isPanorama = photo && photo->IsVivaPanorama();
    photoId = photo ? photo->GetId() : 0;
}
