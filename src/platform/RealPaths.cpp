/*
 * Resolves paths to their real form and caches the real path of each folder for the current run,
 * so many files in one folder cost one realpath. A new run number clears the cache, and run 0
 * caches nothing.
 */
#include "RealPaths.h"

#include "FileNameCodec.h"
#include "PathHelpers.h"
#include "RunScope.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>

#include <sys/stat.h>

namespace {
QMutex g_mutex;
unsigned g_run = 0;
QHash<QString, QString> g_folders; // as asked -> real path, found in run g_run
}

QString RealPaths::ofFolder(const QString& folder)
{
    const unsigned run = RunScope::current();
    if (run == 0)
        return CanonicalPath(folder);
    {
        // The lock is released while realpath runs. The run is checked again before inserting, so
        // a result found in an older run is not stored for a newer one.
        const QMutexLocker lock(&g_mutex);
        if (g_run != run) {
            g_folders.clear();
            g_run = run;
        }
        if (const auto found = g_folders.constFind(folder); found != g_folders.cend())
            return *found;
    }
    const QString real = CanonicalPath(folder);
    // A folder not there yet may be made during the run: only what was found is remembered.
    if (!real.isEmpty()) {
        const QMutexLocker lock(&g_mutex);
        if (g_run == run)
            g_folders.insert(folder, real);
    }
    return real;
}

QString RealPaths::of(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (path.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return CanonicalPath(path);
    const QString folder = ofFolder(info.path());
    if (folder.isEmpty())
        return CanonicalPath(path);
    const QString joined = CollapseBackslashes(folder + QLatin1Char('/') + name);
    const QByteArray native = FileNameCodec::encode(joined);
    if (native.contains('\0'))
        return {};
    struct stat st;
    // Only the last name is looked at. A link is resolved in full, and any other entry is the
    // cached folder joined with its name. A missing entry gives an empty result, and any other
    // error falls back to resolving the whole path.
    if (::lstat(native.constData(), &st) == 0)
        return S_ISLNK(st.st_mode) ? CanonicalPath(joined) : joined;
    return errno == ENOENT ? QString() : CanonicalPath(path);
}
