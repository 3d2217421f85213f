/*
 * Makes the backup copy of a document. It refuses when anything at all stands at the backup name,
 * and opens the document without following a symbolic link. It then copies that same descriptor
 * through a create-only, durable engine::AtomicFile that takes its attributes from it. The copy
 * gets the document's access and modification times, and its device and inode go to made before
 * the commit. The result is empty on success and a sentence naming the backup otherwise.
 */
#include "BackupCopy.h"

#include "AtomicFile.h"
#include "EngineError.h"
#include "FileNameCodec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString BackupCopy(const QString& document, const QString& backup, FileIdentity* made)
{
    const QByteArray target = FileNameCodec::encode(backup);
    struct stat st;
    // lstat does not follow links, so even a dangling link at the backup name counts as existing.
    if (::lstat(target.constData(), &st) == 0)
        return QStringLiteral("its backup %1 already exists").arg(backup);

    // The very file that is copied gives the copy its attributes, whatever the name leads to meanwhile.
    const int source = ::open(FileNameCodec::encode(document).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // st now describes the opened file itself. A link, or anything that is not a regular file, is
    // refused.
    if (source < 0 || ::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString why = source < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a file");
        if (source >= 0)
            ::close(source);
        return QStringLiteral("its backup %1 could not be written: the document cannot be read (%2)").arg(backup, why);
    }
    QString failure;
    try {
        engine::AtomicFile::Options options;
        options.createOnly = true;
        options.durable = true;
        options.attributesFrom = source;
        engine::AtomicFile copy(target.toStdString(), options);
        copy.copyFrom(source);
        // The times come from the descriptor's own fstat, not from whatever the name leads to by
        // now.
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        if (::futimens(copy.fd(), times) != 0)
            throw engine::EngineError::make(engine::EngineError::Kind::WriteFailed, target.toStdString(),
                std::string("its times cannot be kept: ") + std::strerror(errno));
        struct stat copied;
        // When fstat fails, made is left as it was.
        if (::fstat(copy.fd(), &copied) == 0 && made) // the name keeps the inode
            *made = { static_cast<unsigned long long>(copied.st_dev), static_cast<unsigned long long>(copied.st_ino) };
        copy.commit();
    } catch (const engine::EngineError& e) {
        // Only EngineError is caught here. Its message is decoded before being shown.
        failure = QStringLiteral("its backup could not be made: %1").arg(FileNameCodec::decode(e.what()));
    }
    ::close(source);
    return failure;
}
