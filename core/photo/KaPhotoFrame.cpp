#include "core/photo/KaPhotoFrame.h"

KaPhotoFrame::~KaPhotoFrame() = default;
