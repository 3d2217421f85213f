#include "DirectoryListing.h"

#include "Failure.h"
#include "WildcardPattern.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
// Calls keep(name, isFolder) for every entry but "." and "..".
void readEntries(const QString& folder, const std::function<void(const QString&, bool)>& keep)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = native.contains('\0') ? nullptr : ::opendir(native.constData());
    if (!dir)
        DirectoryListing::fail(native.contains('\0') ? ENOENT : errno, folder);
    const int fd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            isFolder = ::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        keep(QFile::decodeName(entry->d_name), isFolder);
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        DirectoryListing::fail(readError, folder);
}

void sortAsNtfsDoes(QStringList& names)
{
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (QString& name : names)
        keyed.emplace_back(name.toUpper(), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [key, name] : keyed)
        names.append(std::move(name));
}
}

namespace DirectoryListing {
QStringList subFolders(const QString& folder)
{
    QStringList names;
    readEntries(folder, [&](const QString& name, bool isFolder) {
        if (isFolder)
            names.append(name);
    });
    sortAsNtfsDoes(names);
    return names;
}

QStringList files(const QString& folder, const QString& pattern)
{
    const WildcardPattern match(pattern);
    QStringList names;
    readEntries(folder, [&](const QString& name, bool isFolder) {
        if (!isFolder && match.matches(name))
            names.append(name);
    });
    sortAsNtfsDoes(names);
    return names;
}

void fail(int error, const QString& folder)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + folder;
    switch (error) {
    case EACCES:
    case EPERM:
        throw Failure(QStringLiteral("Permission denied: ") + folder, Failure::PermissionDenied);
    case ENOENT:
    case ENOTDIR:
        throw Failure(QStringLiteral("Path not found: ") + folder, Failure::PathNotFound);
    default:
        throw Failure(text, Failure::PathFileAccessError);
    }
}
}
