/*
 * Reads the whole file into memory and decodes it with Qt's image readers. When the bytes begin as
 * a cursor file, the hotspot is taken from its first directory entry. Otherwise the hotspot stays
 * -1, and QCursor then places it at the image's centre.
 */
#include "CursorFile.h"

#include "Failure.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace {
constexpr int kInvalidPicture = 481;
constexpr int kCursorType = 2;

int word16(const QByteArray& bytes, int offset)
{
    // Reads a little-endian 16-bit value at offset; the caller must make sure two bytes exist
    // there.
    return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8;
}
}

QCursor LoadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("File not found: %1 (%2)").arg(path, file.errorString()), Failure::FileNotFound);
    const QByteArray bytes = file.readAll();

    QBuffer buffer;
    // Decoding from a buffer of the bytes already read lets the hotspot check below look at the
    // raw header without reading the file a second time.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        throw Failure(
            QStringLiteral("Invalid picture: %1 holds no image that can be read (%2)").arg(path, reader.errorString()),
            kInvalidPicture);

    // The hotspot of a cursor file sits in its first directory entry, where an icon keeps
    // its colour planes and depth.
    int hotX = -1;
    int hotY = -1;
    // 22 bytes cover the 6-byte header and the 16-byte first entry. A reserved word of 0 and a
    // type of 2 mark a cursor, so an icon, which has type 1, keeps the centre.
    if (bytes.size() >= 22 && word16(bytes, 0) == 0 && word16(bytes, 2) == kCursorType) {
        // Clamped so that a hotspot recorded beyond the decoded image still lands on its last
        // pixel: 40 on a 32-wide image becomes 31.
        hotX = qMin(word16(bytes, 10), image.width() - 1);
        hotY = qMin(word16(bytes, 12), image.height() - 1);
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}
