/*
 * Draws the program's pictures with QPainter onto transparent, premultiplied 32-bit images: a hand
 * pointer built as one outline from united rounded rectangles, a drag pointer showing a page
 * beside a double-headed arrow, and a 384 by 120 letterhead logo. Every picture starts from
 * transparentImage, so pixels that are never painted stay fully transparent. Each drawing turns on
 * antialiasing, so edges come out as partial alpha rather than hard steps. handHotspot gives the
 * fingertip pixel of the hand image.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {
// Shared colours: kInk outlines both pointers, while kNavy and kTeal colour the logo's badge and
// lettering.
const QColor kInk(0x1b, 0x23, 0x30);
const QColor kNavy(0x1f, 0x38, 0x64);
const QColor kTeal(0x1c, 0x8a, 0x8f);

// Builds a path holding one rounded rectangle with equal corner radii, so that several shapes can
// be merged with QPainterPath::united.
QPainterPath rounded(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// The fill is needed because a newly constructed QImage holds uninitialised pixel data; in the
// premultiplied format, transparent means every channel is zero.
QImage transparentImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
}

namespace Artwork {
QPoint handHotspot()
{
    // This is the middle of the fingertip: the finger spans x 9.5 to 14.5, whose middle is 12, and
    // its top edge is at y 1.
    return { 12, 1 };
}

QImage handPointer()
{
    QPainterPath hand = rounded(9.5, 1, 5, 17, 2.5); // the pointing finger
    hand = hand.united(rounded(14, 9.5, 4.5, 9, 2.2)); // three folded fingers
    hand = hand.united(rounded(18, 10.5, 4.5, 8.5, 2.2));
    hand = hand.united(rounded(22, 11.5, 4.2, 8, 2.1));
    hand = hand.united(rounded(9.5, 14, 16.7, 11, 3.5)); // the palm
    // The thumb is centred near the origin so that the rotation turns it about its own middle. The
    // transform then moves it to (8.2, 17.5), because a QTransform built this way rotates points
    // before applying the translation written first.
    QPainterPath thumb = rounded(-4.2, -2.2, 9, 4.4, 2.2);
    hand = hand.united(QTransform().translate(8.2, 17.5).rotate(50).map(thumb));
    // The cuff stays a separate path so that it can be filled blue over the white hand after the
    // hand is drawn.
    const QPainterPath cuff = rounded(11, 24.5, 14, 5.5, 1.2);

    QImage image = transparentImage(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    // simplified() merges the overlapping rectangles into one outline, so the pen draws no seams
    // where the fingers and palm overlap.
    p.drawPath(hand.simplified());
    p.setBrush(QColor(0x3d, 0x8b, 0xd9));
    p.drawPath(cuff);
    // Creases between the folded fingers.
    p.setPen(QPen(kInk, 0.9, Qt::SolidLine, Qt::RoundCap));
    // Each crease sits just right of a folded finger's left edge (14, 18, 22), within the height
    // that all three fingers share.
    for (qreal x : { 14.2, 18.3, 22.2 })
        p.drawLine(QPointF(x, 13.5), QPointF(x, 16.5));
    return image;
}

QImage dragPointer()
{
    QImage image = transparentImage(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The page, with a folded corner and a few lines of text.
    QPainterPath page;
    // The outline skips the top-right corner, cutting it diagonally from (23, 5) to (28, 10); the
    // polyline below draws the inner edges of the fold.
    page.moveTo(14, 5);
    page.lineTo(23, 5);
    page.lineTo(28, 10);
    page.lineTo(28, 27);
    page.lineTo(14, 27);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawPolyline(QPolygonF { { 23, 5 }, { 23, 10 }, { 28, 10 } });
    p.setPen(QPen(QColor(0x3d, 0x8b, 0xd9), 1.6));
    // Three text lines, 4 pixels apart, are inset from the page's edges at x 14 and x 28.
    for (qreal y : { 14.0, 18.0, 22.0 })
        p.drawLine(QPointF(16.5, y), QPointF(25.5, y));

    // The double-headed arrow: the entry goes up or down.
    QPainterPath arrow;
    // The arrow is symmetric about x 7: its heads reach y 1 and y 31, and its shaft runs from x 5
    // to x 9 between y 8 and y 24.
    arrow.addPolygon(QPolygonF { { 7, 1 }, { 12.5, 8 }, { 9, 8 }, { 9, 24 }, { 12.5, 24 }, { 7, 31 }, { 1.5, 24 },
        { 5, 24 }, { 5, 8 }, { 1.5, 8 } });
    arrow.closeSubpath();
    // The arrow is filled dark and outlined white, so its edge contrasts with whatever lies under
    // the pointer.
    p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    p.drawPath(arrow);
    return image;
}

QImage sampleLogo()
{
    QImage image = transparentImage(384, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Emblem: a beacon over two waves, in a round badge.
    QLinearGradient sky(0, 8, 0, 112);
    sky.setColorAt(0, QColor(0x2e, 0x74, 0xb5));
    sky.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawEllipse(QRectF(8, 8, 104, 104));
    p.setBrush(Qt::white);
    // These shapes are a tapering white tower, a lamp box on its top (y 24 to 34) and a beam that
    // widens to the right from the lamp.
    p.drawPolygon(QPolygonF { { 52, 34 }, { 68, 34 }, { 72, 78 }, { 48, 78 } });
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawRect(QRectF(50, 24, 20, 10));
    p.drawPolygon(QPolygonF { { 70, 26 }, { 98, 18 }, { 98, 40 }, { 70, 32 } });
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Each wave is two cubic segments running from x 22 to x 98, with control points 9 above and
    // below the line so that it swings up and then down; the two waves sit 12 apart.
    for (qreal y : { 86.0, 98.0 }) {
        QPainterPath wave;
        wave.moveTo(22, y);
        wave.cubicTo(38, y - 9, 50, y + 9, 60, y);
        wave.cubicTo(70, y - 9, 84, y + 9, 98, y);
        p.drawPath(wave);
    }

    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(34);
    name.setBold(true);
    p.setFont(name);
    p.setPen(kNavy);
    // The text starts at x 126, to the right of the badge, which ends at x 112.
    p.drawText(QRectF(126, 18, 258, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KESTREL BAY"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(22);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(line);
    p.setPen(kTeal);
    p.drawText(QRectF(128, 64, 256, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("HARBOUR TRUST"));
    return image;
}
}
