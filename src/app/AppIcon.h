#pragma once

#include <QIcon>
#include <QImage>

// The application's icon: a page whose header band is being wiped away, drawn at every size.
QIcon AppIcon();
// The same drawing as an image; needs no running application, so build tools can export it.
QImage AppIconImage(int size);
