// Times "Add All Word File(s) In Folder" over a generated tree of 20,000 files in 2,000
// folders, against a plain recursive listing of the same tree in the same run.
#include "AddAllFilesCommand.h"
#include "UserInteraction.h"
#include "WindowPointer.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

#include <sys/resource.h>

namespace {
// Answers the extension and the folder; any report is printed, as it would be a fault here.
class BenchInteraction : public UserInteraction {
public:
    explicit BenchInteraction(QString folder)
        : m_folder(std::move(folder))
    {
    }
    QString openFiles(const QString&, const QString&, int) override { return {}; }
    QString browseFolder(const QString&, const QString&) override { return m_folder; }
    bool openInDesktop(const QString&) override { return false; }
    void endApplication() override { }
    int reports = 0;

protected:
    Answer showMessage(const QString& text, const QString&, Buttons, Icon) override
    {
        ++reports;
        std::fprintf(stderr, "report: %s\n", qPrintable(text));
        return Answer::Ok;
    }
    QString showInput(const QString&, const QString&, const QString&) override { return QStringLiteral("doc"); }

private:
    QString m_folder;
};

// Processor time of this process so far (user + system), in milliseconds: steadier than the
// wall clock on a busy machine.
double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// 10 folders, 10 in each, 19 in each of those: 2,010 folders; 10 files in each of the
// 2,000 lower ones: 6 .doc, 2 .docx, 2 .txt.
int makeTree(const QString& root)
{
    int files = 0;
    auto fill = [&](const QString& folder) {
        for (int f = 0; f < 10; ++f) {
            const char* ext = f < 6 ? "doc" : f < 8 ? "docx" : "txt";
            QFile file(folder + QStringLiteral("/file%1.%2").arg(f).arg(QLatin1String(ext)));
            if (file.open(QIODevice::WriteOnly))
                ++files;
        }
    };
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const QString level2 = root + QStringLiteral("/top%1/mid%2").arg(a).arg(b);
            QDir().mkpath(level2);
            fill(level2);
            for (int c = 0; c < 19; ++c) {
                const QString level3 = level2 + QStringLiteral("/low%1").arg(c);
                QDir().mkpath(level3);
                fill(level3);
            }
        }
    return files;
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);

    QTemporaryDir tree;
    const int files = makeTree(tree.path());

    QElapsedTimer clock;
    clock.start();
    const double baselineCpu0 = cpuMs();
    int baseline = 0;
    QDirIterator it(
        tree.path(), { QStringLiteral("*.doc*") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++baseline;
    }
    const qint64 baselineMs = clock.elapsed();
    const double baselineCpu = cpuMs() - baselineCpu0;

    QWidget window;
    WindowPointer pointer(&window);
    BenchInteraction ui(tree.path());
    int added = 0;
    clock.restart();
    const double commandCpu0 = cpuMs();
    AddAllFilesCommand(ui, pointer, QStringLiteral("bench"), [&](const QString&) { ++added; }).run();
    const qint64 commandMs = clock.elapsed();
    const double commandCpu = cpuMs() - commandCpu0;

    std::printf("tree: %d files in 2,010 folders\n", files);
    std::printf("plain recursive listing: %d matches in %lld ms\n", baseline, static_cast<long long>(baselineMs));
    std::printf("add-all-files command:   %d added in %lld ms (%.1fx the plain listing)\n", added,
        static_cast<long long>(commandMs), baselineMs > 0 ? double(commandMs) / double(baselineMs) : 0.0);
    std::printf("processor time: listing %.0f ms, command %.0f ms (%.1fx)\n", baselineCpu, commandCpu,
        baselineCpu > 0 ? commandCpu / baselineCpu : 0.0);
    return ui.reports == 0 && added == baseline ? 0 : 1;
}
