#pragma once

#include <QCursor>
#include <QString>

// Loads a pointer image from a Windows cursor (.cur) or icon (.ico) file, or any image format
// Qt reads. A cursor file's own hotspot is kept; other images point with their centre.
// Throws Failure 53 when the file cannot be read and 481 when it holds no picture.
QCursor LoadCursorFile(const QString& path);
