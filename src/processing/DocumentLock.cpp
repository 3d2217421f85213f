#include "DocumentLock.h"

#include "FileNameCodec.h"
#include "OutputClaims.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString DocumentLock::folder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    return base + QStringLiteral("/clerestine-locks-") + QString::number(::getuid());
}

DocumentLock::DocumentLock(const QString& document, int waitMs)
{
    const QString dir = folder();
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    const QByteArray key
        = QCryptographicHash::hash(FileNameCodec::encode(OutputClaims::resolved(document)), QCryptographicHash::Sha256);
    m_lockPath = dir + QLatin1Char('/') + QString::fromLatin1(key.toHex().left(32)) + QStringLiteral(".lock");
    for (int waited = 0;; waited += 50) {
        if (tryOnce() || waited >= waitMs)
            return;
        const timespec pause { 0, 50 * 1000 * 1000 };
        ::nanosleep(&pause, nullptr);
    }
}

bool DocumentLock::tryOnce()
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The holder before us may have removed the file after we opened it: only the file that
    // still stands under the name counts.
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_ino != named.st_ino
        || held.st_dev != named.st_dev) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

DocumentLock::~DocumentLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no one can take a lock on a file about to vanish.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}
