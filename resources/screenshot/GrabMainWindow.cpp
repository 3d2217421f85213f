// Saves a picture of the main window as a user sees it after loading the sample documents,
// or of one of the window's questions.
// Usage: clerestine-screenshot <application folder> <picture.png>
//            [window | dark-window | after-run | extension-question | running-warning]
//   dark-window: the window on a desktop with a dark palette.
//   after-run: the window after a run over copies of the samples and one damaged document,
//   with the failed entry's tooltip; every message of the run is answered by itself.
//   running-warning: the question asked when another word processor of this user runs, so one
//   must be running.
// Runs with throw-away settings, never the user's own.
#include "AddAllFilesCommand.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "Form1.h"
#include "OptionsPanel.h"
#include "ProductionComponents.h"
#include "QtUserInteraction.h"
#include "StyleSheetSkin.h"
#include "WordChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

bool save(QWidget& widget, const char* path)
{
    if (widget.grab().save(QString::fromLocal8Bit(path)))
        return true;
    std::fprintf(stderr, "clerestine-screenshot: %s cannot be written\n", path);
    return false;
}

// A dark desktop, as a dark theme gives it: light text on dark grounds.
void useDarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xc6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(dark);
}

// Answers every message while it runs: the first button of a question, OK otherwise.
class AnswerEverything {
public:
    AnswerEverything()
    {
        m_poll.setInterval(30);
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                (yes ? yes : box->buttons().value(0))->click();
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

// The window after a run in which one document failed, its reason shown over it.
int afterRun(Form1& window, const QDir& samples, const QString& work, const char* path)
{
    QDir(work).mkpath(QStringLiteral("in"));
    QDir(work).mkpath(QStringLiteral("out"));
    const QString damaged = work + QStringLiteral("/in/Quarterly Figures.docx");
    QFile file(damaged);
    if (file.open(QIODevice::WriteOnly))
        file.write("PK\x03\x04 cut short in the middle of a download");
    file.close();
    QStringList names = samples.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        QFile::copy(samples.filePath(name), work + QStringLiteral("/in/") + name);
    names.insert(std::min<qsizetype>(2, names.size()), QStringLiteral("Quarterly Figures.docx"));
    for (const QString& name : names)
        window.fileList()->AppendPath(work + QStringLiteral("/in/") + name);
    window.options()->Text1->setText(work + QStringLiteral("/out/"));
    window.show();
    settle();
    {
        AnswerEverything answers;
        window.PushButton7_Click();
        settle();
    }
    const int failed = static_cast<int>(names.indexOf(QStringLiteral("Quarterly Figures.docx"))) + 1;
    const QRect row = window.ListView1->visualRect(window.fileList()->index(failed - 1));
    const QPoint local(row.left() + 150, row.center().y());
    const QPoint at = window.ListView1->viewport()->mapToGlobal(local);
    QToolTip::showText(at, window.ListView1->toolTipAt(local), window.ListView1->viewport());
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(30);
    }
    // The window with its tooltip, which is a window of its own.
    QRect area = window.frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->inherits("QTipLabel"))
            area |= top->frameGeometry();
    }
    QScreen* screen = window.screen();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.save(QString::fromLocal8Bit(path)))
        return 0;
    std::fprintf(stderr, "clerestine-screenshot: %s cannot be written\n", path);
    return 1;
}

// Runs ask (which opens a modal dialog over the window), saves the dialog and closes it.
int grabDialog(const std::function<void()>& ask, const char* path)
{
    int status = 1;
    bool seen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        seen = true;
        settle();
        status = save(*modal, path) ? 0 : 1;
        modal->close();
    });
    poll.start();
    ask();
    if (!seen)
        std::fprintf(stderr, "clerestine-screenshot: no question was asked\n");
    return status;
}
}

int main(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    const QString mode = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("window");
    if (argc < 3 || argc > 4
        || !QStringList { "window", "dark-window", "after-run", "extension-question", "running-warning" }.contains(
            mode)) {
        std::fprintf(stderr,
            "usage: %s <application folder> <picture.png> [window | dark-window | after-run | "
            "extension-question | running-warning]\n",
            argv[0]);
        return 2;
    }
    if (mode == QLatin1String("dark-window"))
        useDarkPalette();
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    QtUserInteraction ui;
    const ProductionComponents components(ui);
    RegisterSkinComponent();
    Form1 window(Form1Environment { ui, folder, [] { return 1; } });
    const QDir samples(folder + QStringLiteral("/Samples"));
    QTemporaryDir work;
    if (mode == QLatin1String("after-run"))
        return afterRun(window, samples, work.path(), argv[2]);
    for (const QString& name : samples.entryList(QDir::Files, QDir::Name))
        window.fileList()->AppendPath(samples.filePath(name));
    window.ListView1->selectPosition(2);
    window.show();
    settle();

    if (mode == QLatin1String("extension-question"))
        return grabDialog([&] { ui.input(AddAllFilesCommand::prompt(), QStringLiteral("doc")); }, argv[2]);
    if (mode == QLatin1String("running-warning"))
        return grabDialog([&] { WarnIfWordOpen(ui); }, argv[2]);
    return save(window, argv[2]) ? 0 : 1;
}
