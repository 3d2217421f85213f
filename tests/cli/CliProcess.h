#pragma once

#include "QtPrinters.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// The built clerestine-cli run as a user runs it, with its output and exit status.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

// `program` stands in for clerestine-cli when a test runs it through another (a shell).
inline CliResult RunCli(const QStringList& arguments, const QString& workingFolder = {},
    const QString& program = QStringLiteral(CLERESTINE_CLI),
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start();
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000)) << "clerestine-cli did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// clerestine-cli started in the background with a TMPDIR of its own, so that its temporaries and
// its LibreOffices (whose profiles live there) are known to be this run's.
struct BackgroundRun {
    QProcess process;
    QTemporaryDir temporary;

    void start(const QStringList& arguments, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(CLERESTINE_CLI));
        process.setArguments(arguments);
        process.start();
        process.closeWriteChannel();
    }
    CliResult finish()
    {
        EXPECT_TRUE(process.waitForFinished(600000)) << "clerestine-cli did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()) };
    }
    // What the run left in its TMPDIR: the documents' lock folder is ours to keep, its locks are not.
    QStringList leftInTemporary() const
    {
        QStringList left;
        QDirIterator it(
            temporary.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!(it.fileInfo().isDir() && it.fileName().startsWith(QStringLiteral("clerestine-locks-"))))
                left << path;
        }
        return left;
    }
};

// A folder tree of corpus documents copied for one test (the corpus itself is never written).
class CorpusTree {
public:
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QString place(const QString& corpusFile, const QString& as) const
    {
        const QString target = path(as);
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(QStringLiteral(CLERESTINE_CORPUS_DIR "/") + corpusFile, target))
            << qPrintable(corpusFile);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    QString makeFolder(const QString& relative) const
    {
        EXPECT_TRUE(QDir().mkpath(path(relative)));
        return path(relative);
    }

    static QByteArray hash(const QString& file)
    {
        return QCryptographicHash::hash(bytesOf(file), QCryptographicHash::Sha256);
    }
    // Every file beneath the root with its content hash, to prove that nothing was touched.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString& file : filesBelow(root()))
            files.insert(path(file), hash(path(file)));
        return files;
    }

private:
    QTemporaryDir m_dir;
};

// Processes whose command line mentions `text` (a private folder of one test), by process id:
// a run's workers name their output folder, its LibreOffices a profile inside the run's TMPDIR.
inline QMap<qint64, QString> processesMentioning(const QString& text)
{
    QMap<qint64, QString> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!numeric || !file.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = file.readAll();
        line.replace('\0', ' ');
        if (line.contains(text.toUtf8()))
            found.insert(pid, QString::fromUtf8(line));
    }
    return found;
}

// Those still there once any that were ending have had the time to: a process that just ended
// may linger in /proc a moment. A watchdog, not a measure: it returns as soon as none is left.
inline QStringList leftAfterAWhile(const QString& text)
{
    QMap<qint64, QString> left;
    for (int i = 0; i < 600 && !(left = processesMentioning(text)).isEmpty(); ++i)
        QThread::msleep(100);
    return left.values();
}
