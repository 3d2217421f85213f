#include "FileScan.h"

#include "DirectoryListing.h"

#include <QFile>

#include <sys/stat.h>

QStringList GetFilesInFolder(const QString& folder, const QString& pattern)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList names;
    for (const QString& name : DirectoryListing::files(prefix, pattern)) {
        if (FileExists(prefix + name))
            names.append(name);
    }
    return names;
}

bool FileExists(const QString& path)
{
    // Only regular files: a pipe or a device in a scanned folder would hang or harm a run.
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    return !path.isEmpty() && !native.contains('\0') && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}
