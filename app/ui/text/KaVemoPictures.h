#pragma once
// The main program's pictures: the laser indicator (bitmaps 5 off and 6 on, 12 x 12 pixels) and the window
// icon (600 large, 601 small).

#include <QIcon>
#include <QPixmap>

QPixmap KaVemoLaserBitmap(bool on);
QIcon KaVemoIcon();
