/*
 * Path queries and small path edits built on stat, lstat, realpath and mkdir. Every name passes
 * through FileNameCodec so that bytes which are not UTF-8 survive. An empty path, or one holding
 * an embedded NUL, is treated as naming nothing, and a test can replace the desktop look-up
 * through g_lookup.
 */
#include "PathHelpers.h"

#include "Failure.h"
#include "FileNameCodec.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString (*g_lookup)(int) = nullptr;

bool statPath(const QString& path, struct stat* st)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = FileNameCodec::encode(path);
    if (native.contains('\0'))
        return false;
    return ::stat(native.constData(), st) == 0;
}

QString foldPairs(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(text[i]);
        // Each "/" swallows at most one following "/", so "a////b" becomes "a//b".
        if (text[i] == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('/'))
            ++i;
    }
    return out;
}
}

bool PathExists(const QString& path)
{
    struct stat st;
    return statPath(path, &st);
}

bool IsFolder(const QString& path)
{
    struct stat st;
    return statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(const QString& path)
{
    const QByteArray native = FileNameCodec::encode(path);
    struct stat st;
    return !path.isEmpty() && !native.contains('\0') && ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString AbsolutePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // getcwd with a null buffer allocates its result, hence the free. If getcwd fails, the folder
    // is empty and the path is resolved against "/".
    char* here = ::getcwd(nullptr, 0);
    const QString folder = here ? FileNameCodec::decode(here) : QString();
    std::free(here);
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

QString CanonicalPath(const QString& path)
{
    const QByteArray native = FileNameCodec::encode(path);
    if (path.isEmpty() || native.contains('\0'))
        return {};
    char* resolved = ::realpath(native.constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonical = FileNameCodec::decode(resolved);
    std::free(resolved);
    return canonical;
}

bool MakeFolders(const QString& path)
{
    const QByteArray native = FileNameCodec::encode(path);
    if (path.isEmpty() || native.contains('\0'))
        return false;
    // Each prefix that ends before a "/" is made in turn. The search starts after the first
    // character, so for "/a/b" the root is skipped and "/a" is made, then "/a/b".
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray folder = slash < 0 ? native : native.left(slash);
        // EEXIST is accepted even when an existing file has that name; the final IsFolder check
        // turns that case into false.
        if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    return IsFolder(path);
}

QString FileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CollapseBackslashes(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return foldPairs(path);
    qsizetype run = 0;
    // For "///a//b" the leading run of three is skipped and the rest is folded, giving "/" +
    // "a/b".
    while (run < path.size() && path[run] == QLatin1Char('/'))
        ++run;
    return QLatin1Char('/') + foldPairs(QStringView(path).mid(run));
}

QString GetSpecialFolderPath(int folderId)
{
    if (g_lookup)
        return g_lookup(folderId);
    // Without a test look-up, only id 0 has an answer.
    if (folderId != 0)
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString DesktopFolder()
{
    const QString folder = GetSpecialFolderPath(0);
    if (folder.isEmpty())
        throw Failure(QStringLiteral("The desktop folder could not be found."));
    return folder + QLatin1Char('/');
}

void SetSpecialFolderLookupForTesting(QString (*lookup)(int))
{
    g_lookup = lookup;
}
