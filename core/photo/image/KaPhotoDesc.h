#pragma once
// What kind of photo a photo id stands for: a plain photo, an orthophoto or a panorama.

#include "core/KasoExport.h"

class KaPhoto;

class KASO_API KaPhotoDesc {
public:
    KaPhotoDesc() = default;
    // Null gives false, false, 0.
    explicit KaPhotoDesc(const KaPhoto* photo) { Set(photo); }
    void Set(const KaPhoto* photo);

    bool isOrthoPhoto = false;
    bool isPanorama = false;
    unsigned int photoId = 0;
};
