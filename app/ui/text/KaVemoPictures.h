#pragma once
// The main program's pictures: the laser indicator (bitmaps 5 off and 6 on, 12 x 12 pixels) and the window
// icon (600 large, 601 small).

#include "app/instrument/KaLinkWatch.h"

#include <QIcon>
#include <QPixmap>

QPixmap KaVemoLaserBitmap(bool on);
// The indicator of the main window: the laser as KaVemoLaserBitmap while the link is well; amber while a
// request had no answer; a red cross over the laser's state when the line went away.
QPixmap KaVemoIndicatorBitmap(bool laserOn, KaLinkWatch::State link);
// The indicator while no port is open: an empty ring struck through, unlike either state of the laser.
QPixmap KaVemoNoPortBitmap();
QIcon KaVemoIcon();
