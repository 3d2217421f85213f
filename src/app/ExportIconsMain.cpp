// Build tool: writes the application icon as hicolor PNGs (DIR/SIZExSIZE/apps/clerestine.png).
#include "AppIcon.h"

#include <QDir>

#include <cstdio>

// Exits with 2 on a wrong argument count. It exits with 1 at the first size whose folder or PNG
// cannot be made, keeping the sizes written before it. It exits with 0 once all seven are saved.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    for (int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(dir) || !AppIconImage(size).save(dir + QStringLiteral("/clerestine.png"))) {
            std::fprintf(stderr, "cannot write the %dx%d icon into %s\n", size, size, qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
