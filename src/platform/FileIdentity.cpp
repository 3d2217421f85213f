/*
 * Reads the device and inode with stat, which follows links, so a link and its target share one
 * identity. An empty path, an embedded NUL or a failed stat gives nothing.
 */
#include "FileIdentity.h"

#include "FileNameCodec.h"

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentityOf(const QString& path)
{
    const QByteArray native = FileNameCodec::encode(path);
    struct stat st;
    if (path.isEmpty() || native.contains('\0') || ::stat(native.constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity { static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino) };
}
