/*
 * Lists a folder with opendir and readdir and returns either its sub-folder names or its
 * wildcard-matched non-folder entries, sorted by their upper-case form. readEntries drives the
 * walk and hands each name and its kind to a filter, and kindOf decides that kind. Every open or
 * read error goes through fail, which maps the system error number to a Failure number.
 */
#include "DirectoryListing.h"

#include "Failure.h"
#include "FileNameCodec.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
struct Kind {
    bool folder = false;
    bool regular = false;
    bool link = false;
};

// What an entry is, from the listing where it says so, else from one look-up beside it.
Kind kindOf(int fd, const dirent& entry)
{
    Kind kind;
    struct stat st;
    switch (entry.d_type) {
    case DT_DIR:
        kind.folder = true;
        return kind;
    case DT_REG:
        kind.regular = true;
        return kind;
    // A link, or an entry the listing leaves untyped, gets one more look-up that follows links, so
    // a link to a folder counts as a folder. A dangling link stays neither folder nor regular.
    case DT_LNK:
        kind.link = true;
        break;
    case DT_UNKNOWN:
        kind.link = ::fstatat(fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        break;
    // Fifos, sockets and devices end here with every flag false, so they are neither folders nor
    // regular files.
    default:
        return kind;
    }
    if (::fstatat(fd, entry.d_name, &st, 0) == 0) {
        kind.folder = S_ISDIR(st.st_mode);
        kind.regular = S_ISREG(st.st_mode);
    }
    return kind;
}

// Calls keep(name, kind) for every entry but "." and "..".
void readEntries(const QString& folder, const std::function<void(const QString&, const Kind&)>& keep)
{
    const QByteArray native = FileNameCodec::encode(folder);
    // A name with an embedded NUL cannot be passed to the system, so it is reported as not found
    // (Failure 76).
    DIR* dir = native.contains('\0') ? nullptr : ::opendir(native.constData());
    if (!dir)
        DirectoryListing::fail(native.contains('\0') ? ENOENT : errno, folder);
    const int fd = ::dirfd(dir);
    for (;;) {
        // readdir returns null both at the end and on error, so errno is cleared before each read.
        // It is saved before closedir, which may set it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        keep(FileNameCodec::decode(entry->d_name), kindOf(fd, *entry));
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
    // Pairs compare by the upper-case key and then by the name itself, so names that differ only
    // in case still come in one fixed order: "b", "B", "a" become "a", "B", "b".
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
    readEntries(folder, [&](const QString& name, const Kind& kind) {
        if (kind.folder)
            names.append(name);
    });
    sortAsNtfsDoes(names);
    return names;
}

std::vector<File> fileEntries(const QString& folder, const QString& pattern)
{
    const WildcardPattern match(pattern);
    std::vector<std::pair<QString, File>> keyed;
    readEntries(folder, [&](const QString& name, const Kind& kind) {
        if (!kind.folder && match.matches(name))
            keyed.emplace_back(name.toUpper(), File { name, kind.regular, kind.link });
    });
    // File has no ordering of its own, so the same key-then-name order is spelled out here.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second.name < b.second.name);
    });
    std::vector<File> entries;
    entries.reserve(keyed.size());
    for (auto& [key, entry] : keyed)
        entries.push_back(std::move(entry));
    return entries;
}

QStringList files(const QString& folder, const QString& pattern)
{
    QStringList names;
    for (File& entry : fileEntries(folder, pattern))
        names.append(std::move(entry.name));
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
