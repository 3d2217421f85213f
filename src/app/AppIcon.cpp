/*
 * Draws the icon on a 64-unit grid scaled to the requested size. The drawing is a rounded page
 * with body lines and translucent header and footer bands. A near-opaque white ellipse wipes the
 * right part of the header band, and a diagonal stroke crosses it. AppIcon adds the drawing at
 * seven sizes.
 */
#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QImage AppIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 16, s is 0.25, so the 40-by-56 page becomes 10 by 14 pixels.
    const qreal s = size / 64.0;

    // The page.
    QRectF page(12 * s, 4 * s, 40 * s, 56 * s);
    p.setPen(QPen(QColor(0x2f, 0x3e, 0x56), 2 * s));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 3 * s, 3 * s);

    // Body lines stay.
    p.setPen(QPen(QColor(0x9a, 0xa7, 0xb8), 2.5 * s, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(18 * s, (24 + i * 6) * s), QPointF(46 * s, (24 + i * 6) * s));

    // Header and footer bands, half wiped by a clear sweep.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3d, 0x8b, 0xd9, 200));
    p.drawRect(QRectF(16 * s, 9 * s, 32 * s, 7 * s));
    p.drawRect(QRectF(16 * s, 50 * s, 32 * s, 5 * s));
    QPainterPath sweep;
    sweep.addEllipse(QPointF(44 * s, 12 * s), 14 * s, 9 * s);
    p.setBrush(QColor(0xff, 0xff, 0xff, 230));
    p.drawPath(sweep);
    p.setPen(QPen(QColor(0xe0, 0x6c, 0x2b), 3 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34 * s, 18 * s), QPointF(56 * s, 4 * s));
    // Ending the painter before returning finishes every drawing on the image.
    p.end();
    return image;
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}
