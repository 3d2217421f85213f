#include "RunningWordProcessor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A stand-in for /proc holding the processes a test describes.
void addProcess(const QTemporaryDir& proc, int pid, const QByteArray& comm, const QByteArray& cmdline)
{
    const QString dir = proc.filePath(QString::number(pid));
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile c(dir + QStringLiteral("/comm"));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(comm + '\n');
    QFile l(dir + QStringLiteral("/cmdline"));
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.write(cmdline);
}

// Any Clerestine's private LibreOffice (this one's or another run's) is a helper, never the user's
// word processor; a LibreOffice the user started is.
TEST(RunningWordProcessor, EveryClerestinesOwnLibreOfficeIsPassedOver)
{
    QTemporaryDir proc;
    const QByteArray ours = QByteArray("/usr/lib/libreoffice/program/soffice.bin\0--headless\0"
                                       "--accept=pipe,name=clerestine-4242-0-Ab12Cd;urp;StarOffice.ComponentContext\0",
        128);
    addProcess(proc, 100, "soffice.bin", ours);
    addProcess(proc, 101, "bash", QByteArray("bash\0", 5));
    EXPECT_EQ(RunningWordProcessor::find(proc.path()), nullptr);

    addProcess(proc, 102, "soffice.bin", QByteArray("/usr/lib/libreoffice/program/soffice.bin\0--writer\0", 50));
    const auto found = RunningWordProcessor::find(proc.path());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->program(), QStringLiteral("soffice.bin"));
    EXPECT_EQ(RunningWordProcessor::find(proc.path(), { 102 }), nullptr);
}
}
