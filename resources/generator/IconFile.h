#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

// Writes one image as a Windows icon (.ico) or cursor (.cur) file: a 32-bit colour bitmap
// with its transparency mask, the layout every reader of those files knows.
namespace IconFile {
// Throws std::runtime_error naming the file when it cannot be written.
void writeIcon(const QString& path, const QImage& image);
void writeCursor(const QString& path, const QImage& image, QPoint hotspot);
}
