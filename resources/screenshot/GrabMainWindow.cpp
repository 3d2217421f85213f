// Saves a picture of the main window as a user sees it after loading the sample documents.
// Usage: clerestine-screenshot <application folder> <picture.png>
// Runs with throw-away settings, never the user's own.
#include "FileListModel.h"
#include "FileListView.h"
#include "Form1.h"
#include "ProductionComponents.h"
#include "QtUserInteraction.h"
#include "StyleSheetSkin.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <application folder> <picture.png>\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    QtUserInteraction ui;
    const ProductionComponents components(ui);
    RegisterSkinComponent();
    Form1 window(Form1Environment { ui, folder, [] { return 1; } });
    const QDir samples(folder + QStringLiteral("/Samples"));
    for (const QString& name : samples.entryList(QDir::Files, QDir::Name))
        window.fileList()->AppendPath(samples.filePath(name));
    window.ListView1->selectPosition(2);
    window.show();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "clerestine-screenshot: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
