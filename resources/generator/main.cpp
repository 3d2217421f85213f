// Makes the files the program finds in its own folder: the hand and drag pointers and the
// sample documents. Usage: clerestine-make-resources <application folder>
#include "Artwork.h"
#include "IconFile.h"
#include "SampleSet.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <application folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    try {
        if (!QDir().mkpath(folder))
            throw std::runtime_error(QStringLiteral("the folder %1 cannot be made").arg(folder).toStdString());
        IconFile::writeCursor(folder + QStringLiteral("/HAND-M.CUR"), Artwork::handPointer(), Artwork::handHotspot());
        IconFile::writeIcon(folder + QStringLiteral("/drag.ico"), Artwork::dragPointer());
        SampleSet::writeAll(folder + QStringLiteral("/Samples"), Artwork::sampleLogo());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clerestine-make-resources: %s\n", e.what());
        return 1;
    }
    return 0;
}
