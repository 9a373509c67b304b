#include "core/photo/KaPhotoDesc.h"

#include "core/photo/KaPhoto.h"

void KaPhotoDesc::Set(const KaPhoto* photo)
{
    isOrthoPhoto = photo && photo->IsOrthoPhoto();
    isPanorama = photo && photo->IsVivaPanorama();
    photoId = photo ? photo->GetId() : 0;
}
