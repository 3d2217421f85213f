#include "PathHelpers.h"

#include "Failure.h"

#include <QStandardPaths>

#include <sys/stat.h>

namespace {
QString (*g_lookup)(int) = nullptr;

bool statPath(const QString& path, struct stat* st)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = path.toLocal8Bit();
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

QString FileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CollapseBackslashes(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return foldPairs(path);
    qsizetype run = 0;
    while (run < path.size() && path[run] == QLatin1Char('/'))
        ++run;
    return QLatin1Char('/') + foldPairs(QStringView(path).mid(run));
}

QString GetSpecialFolderPath(int folderId)
{
    if (g_lookup)
        return g_lookup(folderId);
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
