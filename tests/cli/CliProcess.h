#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Every file beneath the root with its content hash, to prove that nothing was touched.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(file, hash(file));
        }
        return files;
    }

private:
    QTemporaryDir m_dir;
};
