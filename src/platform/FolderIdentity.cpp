/*
 * Resolves a path to its device and inode with stat, which follows links, and encodes the name
 * with QFile::encodeName. An empty path, an embedded NUL or a failed stat gives nothing.
 */
#include "FolderIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FolderIdentity> FolderIdentityOf(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (path.isEmpty() || native.contains('\0') || ::stat(native.constData(), &st) != 0)
        return std::nullopt;
    return FolderIdentity { static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino) };
}
