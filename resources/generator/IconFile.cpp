/*
 * Serialises one image into a single-image Windows icon or cursor file. bitmapEntry turns the
 * image into a bottom-up 32-bit bitmap followed by its 1-bit transparency mask. write puts a
 * six-byte directory header and one sixteen-byte entry in front of that bitmap and saves the bytes
 * through QSaveFile. Icons and cursors differ only in the type word and in two entry fields, which
 * hold planes and bit depth for an icon and the hotspot for a cursor.
 */
#include "IconFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QSaveFile>

#include <stdexcept>

namespace {
QByteArray bitmapEntry(const QImage& source)
{
    // Converting to non-premultiplied ARGB32 gives straight colour values and lets each scanline
    // be read as QRgb.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Mask rows hold one bit per pixel, padded to a multiple of 4 bytes: a width of 32 gives 4
    // bytes and a width of 33 gives 8.
    const int maskStride = ((w + 31) / 32) * 4;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    out << quint32(40) << qint32(w) << qint32(h * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(w * h * 4 + maskStride * h) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    // Rows are written bottom to top, each pixel as blue, green, red and then alpha.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x])) << quint8(qAlpha(row[x]));
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            // Only fully transparent pixels get a mask bit, and the most significant bit of each
            // byte is the leftmost pixel.
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(mask.constData(), static_cast<int>(mask.size()));
    }
    return bytes;
}

void write(const QString& path, const QImage& image, quint16 type, quint16 planesOrX, quint16 depthOrY)
{
    // The entry's width and height bytes cannot hold more than 256, so larger images are refused
    // before anything is written.
    if (image.width() > 256 || image.height() > 256)
        throw std::runtime_error("icon images are at most 256 pixels square");
    const QByteArray entry = bitmapEntry(image);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << type << quint16(1);
    // A size of 256 is stored as 0 by the modulo. The colour count and reserved bytes are 0, and
    // the bitmap starts at offset 22, right after the 6-byte header and the single 16-byte entry.
    out << quint8(image.width() % 256) << quint8(image.height() % 256) << quint8(0) << quint8(0) << planesOrX
        << depthOrY << quint32(entry.size()) << quint32(6 + 16);
    out.writeRawData(entry.constData(), static_cast<int>(entry.size()));

    // QSaveFile replaces the file at path only on commit, so a failed write leaves any existing
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()).toStdString());
}
}

namespace IconFile {
void writeIcon(const QString& path, const QImage& image)
{
    write(path, image, 1, 1, 32);
}

void writeCursor(const QString& path, const QImage& image, QPoint hotspot)
{
    // A cursor stores its hotspot where an icon stores planes and bit depth.
    write(path, image, 2, static_cast<quint16>(hotspot.x()), static_cast<quint16>(hotspot.y()));
}
}
