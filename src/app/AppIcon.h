#pragma once

#include <QIcon>

// The application's icon: a page whose header band is being wiped away, drawn at every size.
QIcon AppIcon();
QPixmap AppIconPixmap(int size);
