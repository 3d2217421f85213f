/*
 * Syncs the file systems that hold the given files, one syncfs per device: files on two devices
 * mean two syncs, however many files there are.
 */
#include "MakeDurable.h"

#include "FileNameCodec.h"

#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QStringList MakeDurable(const QStringList& files)
{
    QStringList failures;
    std::set<dev_t> synced;
    for (const QString& file : files) {
        const QByteArray path = FileNameCodec::encode(file);
        struct stat st;
        // A file that cannot be stat'ed is passed over without a failure, and any later file on an
        // already synced device is skipped.
        if (::stat(path.constData(), &st) != 0 || synced.count(st.st_dev))
            continue;
        // The device counts as handled even if its sync fails, so one device yields at most one
        // failure.
        synced.insert(st.st_dev);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // errno is read at once, before close can change it.
        const int error = fd < 0 ? errno : (::syncfs(fd) == 0 ? 0 : errno);
        if (fd >= 0)
            ::close(fd);
        if (error != 0)
            failures << QStringLiteral("The results on the disk of %1 could not be made durable: %2.")
                            .arg(FileNameCodec::visible(file), QString::fromLocal8Bit(std::strerror(error)));
    }
    return failures;
}
