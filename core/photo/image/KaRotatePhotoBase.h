#pragma once
// Base of the classes that turn a digital photo's displayed image by quarter turns and keep its pixel to
// image-coordinate transform valid. The photo is borrowed and must outlive the object.

#include "core/KasoExport.h"

#include <cstdint>

class KaPhoto;

class KASO_API KaRotatePhotoBase {
public:
    // SetPhoto.
    explicit KaRotatePhotoBase(KaPhoto* photo = nullptr);
    KaRotatePhotoBase(const KaRotatePhotoBase& other);
    KaRotatePhotoBase& operator=(const KaRotatePhotoBase& other);
    virtual ~KaRotatePhotoBase();

    // Keeps the photo and its digital rotation (0 for null).
    void SetPhoto(KaPhoto* photo);
    KaPhoto* GetPhoto() const { return m_photo; }
    std::int32_t GetRotation() const { return m_rotation; }

protected:
    // For the derived class to bring its drawing up to date; nothing here.
    virtual void AdjustAttributeDrawItem();
    // After the displayed image was turned by quarterTurns (0 to 3) quarter turns: the pixel region of a
    // quarter or three-quarter turn exchanges its width and height, and the pre transform, stored as a
    // Helmert transform, becomes the one that maps each turned pixel to the image point the pixel had
    // before (exactly so for a Helmert pre transform). Nothing for no turn, another number, no photo, an
    // orthophoto or a photo that is not active. The first argument is not used.
    void AdjustReseauOrKaspTrafo(int unused, int quarterTurns);

private:
    std::int32_t m_rotation = 0;
    KaPhoto* m_photo = nullptr;
};
