/*
 * Finds another word processor the current user is running by scanning the process directory, and
 * stands for it as a WordApplication that only answers to its name. Every other call throws
 * Failure 4605, and Quit does nothing. find skips non-numeric entries, this process, pids in
 * `ignored`, processes of other users, names outside a fixed list, and office processes this
 * program started, which are known by their pipe argument.
 */
#include "RunningWordProcessor.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

RunningWordProcessor::RunningWordProcessor(QString program, qint64 pid)
    : m_program(std::move(program))
    , m_pid(pid)
{
}

bool RunningWordProcessor::isClerestineHelper(const QByteArray& commandLine)
{
    // Every Clerestine starts its private LibreOffice listening on a pipe named after it.
    for (const QByteArray& argument : commandLine.split('\0'))
        if (argument.startsWith("--accept=pipe,name=clerestine-"))
            return true;
    return false;
}

bool RunningWordProcessor::isWordProcessor(const QString& processName)
{
    // Exact, case-sensitive match on the short name the kernel reports, so "soffice.bin" counts
    // but "Soffice.bin" does not.
    static const QStringList names {
        QStringLiteral("soffice.bin"),
        QStringLiteral("soffice"),
        QStringLiteral("oosplash"),
        QStringLiteral("swriter"),
        QStringLiteral("lowriter"),
        QStringLiteral("abiword"),
        QStringLiteral("wps"),
        QStringLiteral("calligrawords"),
    };
    return names.contains(processName);
}

std::shared_ptr<RunningWordProcessor> RunningWordProcessor::find(
    const QString& procRoot, const std::set<qint64>& ignored)
{
    const uid_t me = ::getuid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid == ::getpid() || ignored.count(pid))
            continue;
        const QString dir = procRoot + QLatin1Char('/') + entry;
        struct stat st;
        // A process whose directory cannot be stat'ed, or that belongs to another uid, is passed
        // over.
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != me)
            continue;
        QFile comm(dir + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        // comm ends in a newline, which trimmed() removes before the name is compared.
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (!isWordProcessor(name))
            continue;
        QFile commandLine(dir + QStringLiteral("/cmdline"));
        // If cmdline cannot be read, the process still counts as the user's; only a readable
        // helper command line excludes it.
        if (commandLine.open(QIODevice::ReadOnly) && isClerestineHelper(commandLine.readAll()))
            continue;
        // The first match in listing order is returned, and later entries are never looked at.
        return std::make_shared<RunningWordProcessor>(name, pid);
    }
    return nullptr;
}

QString RunningWordProcessor::Name()
{
    return kWordApplicationName;
}

void RunningWordProcessor::unavailable() const
{
    throw Failure(QStringLiteral("%1 is another program; Clerestine does not control it.").arg(m_program), 4605);
}

// Another program's instance is only looked at, never driven, and never ended.
void RunningWordProcessor::Quit() { }
std::shared_ptr<WordDocument> RunningWordProcessor::DocumentsOpen(const QString&)
{
    unavailable();
}
QString RunningWordProcessor::ViewType()
{
    unavailable();
}
void RunningWordProcessor::SetViewType(const QString&)
{
    unavailable();
}
void RunningWordProcessor::SetDisplayAlerts(bool)
{
    unavailable();
}
void RunningWordProcessor::ActiveDocumentSaveAs(const QString&)
{
    unavailable();
}
