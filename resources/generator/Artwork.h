#pragma once

#include <QImage>
#include <QPoint>

// The pictures the program ships, drawn here rather than taken from anywhere.
namespace Artwork {
// A pointing hand, white with a dark outline, 32 by 32; the fingertip is handHotspot().
QImage handPointer();
QPoint handHotspot();
// An entry being carried: a page with a double-headed arrow beside it, 32 by 32.
QImage dragPointer();
// The letterhead logo of the sample documents' invented harbour trust, 384 by 120.
QImage sampleLogo();
}
