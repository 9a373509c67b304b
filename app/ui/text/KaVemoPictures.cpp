/*
 * Paints the indicator pictures and the window icon with QPainter instead of loading images. The
 * indicators share a transparent 12 x 12 pixmap and the same circle, so one can replace another
 * without a shift. Each call paints anew and nothing is cached; QPixmap needs the Qt GUI
 * application to exist first.
 */
#include "app/ui/text/KaVemoPictures.h"

#include <QPainter>
#include <QPainterPath>

QPixmap KaVemoLaserBitmap(bool on)
{
    QPixmap bitmap(12, 12);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(on ? QColor(0xFF, 0x20, 0x20) : QColor(0x70, 0x70, 0x70));
    // The circle spans 1.5 to 10.5, which leaves room for its outline inside the 12 pixels.
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return bitmap;
}

QPixmap KaVemoIndicatorBitmap(bool laserOn, KaLinkWatch::State link)
{
    if (link == KaLinkWatch::State::Ok)
        return KaVemoLaserBitmap(laserOn);
    QPixmap bitmap = KaVemoLaserBitmap(laserOn);
    // With no answer the laser's state is wiped and the amber disc takes its place. This must come
    // before the painter opens, as fill is undefined on a pixmap being painted on.
    if (link == KaLinkWatch::State::NoAnswer)
        bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (link == KaLinkWatch::State::NoAnswer) {
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.setBrush(QColor(0xFF, 0xB0, 0x00));
        painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    } else {
        painter.setPen(QPen(QColor(0xD0, 0x00, 0x00), 2.5));
        // The ends at 1 and 11 lie outside the disc, so the cross stands out even over a lit
        // laser.
        painter.drawLine(QPointF(1, 1), QPointF(11, 11));
        painter.drawLine(QPointF(11, 1), QPointF(1, 11));
    }
    return bitmap;
}

QPixmap KaVemoNoPortBitmap()
{
    QPixmap bitmap(12, 12);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.drawLine(QPointF(3, 9), QPointF(9, 3));
    return bitmap;
}

namespace {

// A total station on its tripod.
QPixmap IconPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing below uses a 32 x 32 grid: size 48 scales by 1.5, so the legs' pen of 2 becomes
    // 3 pixels wide. An integer division would give 1 here.
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    painter.drawLine(QPointF(16, 17), QPointF(7, 30));
    painter.drawLine(QPointF(16, 17), QPointF(25, 30));
    painter.drawLine(QPointF(16, 17), QPointF(16, 30));
    // The body comes after the legs and covers their upper ends.
    painter.setPen(QPen(QColor(0x10, 0x30, 0x80), 1));
    painter.setBrush(QColor(0xF0, 0xC0, 0x20));
    painter.drawRoundedRect(QRectF(9, 5, 14, 12), 2, 2);
    painter.setBrush(QColor(0x10, 0x30, 0x80));
    painter.drawEllipse(QPointF(16, 11), 3.5, 3.5);
    painter.setPen(QPen(QColor(0xE0, 0x10, 0x10), 1.5));
    painter.drawLine(QPointF(19.5, 11), QPointF(31, 8));
    return picture;
}

} // namespace

QIcon KaVemoIcon()
{
    QIcon icon;
    // Each size is painted from the shapes, so QIcon need not scale a bitmap for these three.
    icon.addPixmap(IconPicture(16));
    icon.addPixmap(IconPicture(32));
    icon.addPixmap(IconPicture(48));
    return icon;
}
