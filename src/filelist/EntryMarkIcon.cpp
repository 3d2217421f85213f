/*
 * Draws the mark icons at run time on a transparent square, with no image files. A coloured disc
 * is drawn first, then a white tick, cross or bar.
 */
#include "EntryMarkIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {
QPixmap drawn(EntryMark::Kind kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates use a 16-unit design grid, so the 32-pixel version doubles every measure.
    const qreal s = size / 16.0;
    const QColor ground = kind == EntryMark::Kind::Done ? QColor(0x2a, 0x8a, 0x5b)
        : kind == EntryMark::Kind::Failed               ? QColor(0xc6, 0x28, 0x28)
                                                        : QColor(0xe0, 0x9a, 0x1e);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QRectF(0.5 * s, 0.5 * s, 15 * s, 15 * s));
    p.setPen(QPen(Qt::white, 2.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    case EntryMark::Kind::Done:
        p.drawPolyline(QPolygonF { QPointF(4.2 * s, 8.4 * s), QPointF(7 * s, 11 * s), QPointF(11.8 * s, 5.2 * s) });
        break;
    case EntryMark::Kind::Failed:
        p.drawLine(QPointF(5 * s, 5 * s), QPointF(11 * s, 11 * s));
        p.drawLine(QPointF(11 * s, 5 * s), QPointF(5 * s, 11 * s));
        break;
    // Skipped gets a horizontal bar.
    default:
        p.drawLine(QPointF(4.5 * s, 8 * s), QPointF(11.5 * s, 8 * s));
        break;
    }
    return pixmap;
}
}

QIcon EntryMarkIcon(EntryMark::Kind kind)
{
    // None gets the null icon, so drawn never sees it.
    if (kind == EntryMark::Kind::None)
        return {};
    QIcon icon;
    // QIcon picks whichever of the two pixmaps suits the requested size.
    for (int size : { 16, 32 })
        icon.addPixmap(drawn(kind, size));
    return icon;
}
