/*
 * Lists a folder's regular files that match a pattern through DirectoryListing, and tests whether
 * a single path is a regular file.
 */
#include "FileScan.h"

#include "DirectoryListing.h"
#include "FileNameCodec.h"

#include <sys/stat.h>

std::vector<DirectoryListing::File> FileEntriesInFolder(const QString& folder, const QString& pattern)
{
    // The added "/" makes "/a" and "/a/" list the same folder.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    std::vector<DirectoryListing::File> files = DirectoryListing::fileEntries(prefix, pattern);
    // Drops folders and other non-regular entries.
    std::erase_if(files, [](const DirectoryListing::File& file) { return !file.regular; });
    return files;
}

QStringList GetFilesInFolder(const QString& folder, const QString& pattern)
{
    QStringList names;
    for (DirectoryListing::File& file : FileEntriesInFolder(folder, pattern))
        names.append(std::move(file.name));
    return names;
}

bool FileExists(const QString& path)
{
    // Only regular files: a pipe or a device in a scanned folder would hang or harm a run.
    const QByteArray native = FileNameCodec::encode(path);
    struct stat st;
    // An empty path or an embedded NUL is refused before stat, since the C string would end at the
    // NUL.
    return !path.isEmpty() && !native.contains('\0') && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}
