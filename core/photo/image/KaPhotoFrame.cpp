/*
 * Defines the virtual destructor, so deleting through KaPhotoFrame destroys the implementing
 * object.
 */
#include "core/photo/image/KaPhotoFrame.h"

KaPhotoFrame::~KaPhotoFrame() = default;
