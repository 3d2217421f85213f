#include "BackupCopy.h"

#include "FileNameCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class Fd {
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

QString cause()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool copyAll(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}
}

QString BackupCopy(const QString& document, const QString& backup)
{
    const QByteArray target = FileNameCodec::encode(backup);
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0)
        return QStringLiteral("its backup %1 already exists").arg(backup);

    const QString failed = QStringLiteral("its backup %1 could not be written: %2");
    const Fd source(::open(FileNameCodec::encode(document).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (source.get() < 0 || ::fstat(source.get(), &info) != 0)
        return failed.arg(backup, cause());

    const QFileInfo where(backup);
    QByteArray pattern = FileNameCodec::encode(where.path() + QStringLiteral("/.") + where.fileName()) + ".XXXXXX";
    Fd temp(::mkostemp(pattern.data(), O_CLOEXEC));
    if (temp.get() < 0)
        return failed.arg(backup, cause());
    const auto abandon = [&](const QString& why) {
        ::unlink(pattern.constData());
        return failed.arg(backup, why);
    };
    const struct timespec times[2] = { info.st_atim, info.st_mtim };
    if (!copyAll(source.get(), temp.get()) || ::fchmod(temp.get(), info.st_mode & 07777) != 0
        || ::futimens(temp.get(), times) != 0 || ::fsync(temp.get()) != 0)
        return abandon(cause());
    if (::close(temp.release()) != 0)
        return abandon(cause());

    // A hard link claims the name only if it is free; where links are not possible, a rename
    // after the check above is the nearest.
    if (::link(pattern.constData(), target.constData()) == 0) {
        ::unlink(pattern.constData());
    } else if (errno == EEXIST) {
        ::unlink(pattern.constData());
        return QStringLiteral("its backup %1 already exists").arg(backup);
    } else if (::lstat(target.constData(), &existing) == 0) {
        ::unlink(pattern.constData());
        return QStringLiteral("its backup %1 already exists").arg(backup);
    } else if (::rename(pattern.constData(), target.constData()) != 0) {
        return abandon(cause());
    }
    const Fd folder(::open(FileNameCodec::encode(where.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be synced at all (EINVAL) is one whose file system keeps no such promise.
    if (folder.get() < 0 || (::fsync(folder.get()) != 0 && errno != EINVAL)) {
        const QString why = cause();
        ::unlink(target.constData()); // not known to be on disk: not a backup to rely on
        return failed.arg(backup, why);
    }
    return {};
}
