#include "DocumentLock.h"

#include "FileNameCodec.h"
#include "OutputClaims.h"
#include "PathHelpers.h"
#include "RunScope.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder of the locks, open: a name in it always means a name in the folder we checked.
struct DocumentLock::Folder {
    QString path;
    int fd = -1;
    ~Folder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

using Folder = DocumentLock::Folder;

QString cause(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// `path` opened when it is (or now is made) a folder of the user's own that nobody else may enter.
std::shared_ptr<const Folder> privateFolder(const QString& path, QString* problem)
{
    const QByteArray native = FileNameCodec::encode(path);
    ::mkdir(native.constData(), 0700);
    auto folder = std::make_shared<Folder>();
    folder->path = path;
    folder->fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (folder->fd < 0 && (errno == ENOTDIR || errno == ELOOP))
        *problem = QStringLiteral("%1 is not a folder").arg(path);
    else if (folder->fd < 0 || ::fstat(folder->fd, &st) != 0)
        *problem = QStringLiteral("%1: %2").arg(path, cause(errno));
    else if (st.st_uid != ::geteuid())
        *problem = QStringLiteral("%1 belongs to another user").arg(path);
    else if ((st.st_mode & 07777) != 0700)
        *problem
            = QStringLiteral("%1 is open to other users (mode %2)").arg(path, QString::number(st.st_mode & 07777, 8));
    else
        return folder;
    return nullptr;
}

// When another user has taken the usual names: a folder of ours under a name nobody can take
// beforehand. Runs that meet here agree on the oldest such folder of ours, so they still
// exclude each other.
QString unguessableFolder(const QString& base, const QString& name, QString* problem)
{
    const QByteArray prefix = FileNameCodec::encode(name.mid(1) + QLatin1Char('-'));
    const QByteArray folder = FileNameCodec::encode(base);
    const auto oldestOfOurs = [&] {
        QByteArray best;
        timespec bestTime {};
        if (DIR* dir = ::opendir(folder.constData())) {
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray entryName(entry->d_name);
                if (!entryName.startsWith(prefix) || entryName.size() != prefix.size() + 6)
                    continue;
                struct stat st;
                if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
                    || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)
                    continue;
                const timespec made = st.st_ctim;
                if (best.isEmpty() || made.tv_sec < bestTime.tv_sec
                    || (made.tv_sec == bestTime.tv_sec
                        && (made.tv_nsec < bestTime.tv_nsec
                            || (made.tv_nsec == bestTime.tv_nsec && entryName < best)))) {
                    best = entryName;
                    bestTime = made;
                }
            }
            ::closedir(dir);
        }
        return best.isEmpty() ? QString() : base + QLatin1Char('/') + FileNameCodec::decode(best);
    };
    if (const QString found = oldestOfOurs(); !found.isEmpty())
        return found;
    QByteArray pattern = folder + '/' + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        *problem = QStringLiteral("%1: %2").arg(FileNameCodec::decode(pattern), cause(errno));
        return {};
    }
    ::chmod(pattern.constData(), 0700);
    return oldestOfOurs();
}

std::shared_ptr<const Folder> findFolder(QString* problem)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() && !qEnvironmentVariable("HOME").isEmpty())
        cache = qEnvironmentVariable("HOME") + QStringLiteral("/.cache");
    const QString name = QStringLiteral("/clerestine-locks-") + QString::number(::geteuid());
    QStringList problems;
    for (const QString& base : { runtime, QDir::tempPath(), cache }) {
        if (base.isEmpty() || (base == cache && !MakeFolders(base)) || !IsFolder(base))
            continue;
        QString why;
        if (auto folder = privateFolder(base + name, &why))
            return folder;
        problems << why;
    }
    if (!problems.isEmpty()) {
        QString why;
        if (const QString found = unguessableFolder(QDir::tempPath(), name, &why); !found.isEmpty()) {
            if (auto folder = privateFolder(found, &why))
                return folder;
        }
        problems << why;
    }
    if (problem)
        *problem
            = problems.isEmpty() ? QStringLiteral("no folder for them was found") : problems.join(QStringLiteral("; "));
    return nullptr;
}

QMutex g_mutex;
unsigned g_run = 0; // the run g_folder was found in
std::shared_ptr<const Folder> g_folder;

// The run's folder, found once per run; `again` when the one found went away.
std::shared_ptr<const Folder> runFolder(QString* problem, bool again = false)
{
    const unsigned run = RunScope::current();
    {
        const QMutexLocker lock(&g_mutex);
        if (run != 0 && run == g_run && g_folder && !again)
            return g_folder;
    }
    auto found = findFolder(problem);
    if (run != 0 && found) {
        const QMutexLocker lock(&g_mutex);
        g_run = run;
        g_folder = found;
    }
    return found;
}

} // namespace

QString DocumentLock::folder(QString* problem)
{
    const auto found = runFolder(problem);
    return found ? found->path : QString();
}

DocumentLock::DocumentLock(const QString& document, int waitMs)
    : DocumentLock(Resolved {}, OutputClaims::resolved(document), waitMs)
{
}

DocumentLock DocumentLock::ofResolved(const QString& resolved, int waitMs)
{
    return DocumentLock(Resolved {}, resolved, waitMs);
}

DocumentLock::DocumentLock(Resolved, const QString& resolved, int waitMs)
{
    const QByteArray key = QCryptographicHash::hash(FileNameCodec::encode(resolved), QCryptographicHash::Sha256);
    m_name = QString::fromLatin1(key.toHex().left(32)) + QStringLiteral(".lock");
    bool found = false;
    for (int waited = 0;; waited += 50) {
        if (!m_folder) {
            QString problem;
            // Found again, with every check, when the one of the run went away under it (a
            // cleaner of temporary folders), once.
            m_folder = runFolder(&problem, found);
            if (!m_folder) {
                m_failure
                    = QStringLiteral("no private folder for the locks of Clerestine can be had (%1)").arg(problem);
                return;
            }
            m_lockPath = m_folder->path + QLatin1Char('/') + m_name;
        }
        const Attempt attempt = tryOnce();
        if (attempt == Attempt::FolderGone && !found) {
            found = true;
            m_folder.reset();
            continue;
        }
        if (attempt != Attempt::Busy || waited >= waitMs)
            return;
        const timespec pause { 0, 50 * 1000 * 1000 };
        ::nanosleep(&pause, nullptr);
    }
}

DocumentLock::Attempt DocumentLock::tryOnce()
{
    m_failure.clear();
    const QByteArray name = FileNameCodec::encode(m_name);
    const int fd = ::openat(m_folder->fd, name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EINTR)
        return Attempt::Busy;
    if (fd < 0) {
        const int error = errno;
        m_failure = QStringLiteral("its lock %1 cannot be made (%2)").arg(m_lockPath, cause(error));
        return error == ENOENT ? Attempt::FolderGone : Attempt::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK || error == EINTR)
            return Attempt::Busy;
        m_failure = QStringLiteral("its lock %1 cannot be taken (%2)").arg(m_lockPath, cause(error));
        return Attempt::Failed;
    }
    // The holder before us may have removed the file after we opened it: only the file that
    // still stands under the name counts.
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::fstatat(m_folder->fd, name.constData(), &named, 0) != 0
        || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        ::close(fd);
        return Attempt::Busy;
    }
    m_fd = fd;
    return Attempt::Taken;
}

DocumentLock::~DocumentLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no one can take a lock on a file about to vanish.
    ::unlinkat(m_folder->fd, FileNameCodec::encode(m_name).constData(), 0);
    ::close(m_fd);
}
