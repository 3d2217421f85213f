/*
 * Computes an attribute value for a path from lstat, stat and access, unless a test hook set
 * through SetAttributeHookForTesting answers first. The hook and the real look-up both see the
 * path with its trailing separators removed.
 */
#include "FileAttributes.h"

#include "Failure.h"
#include "FileNameCodec.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
AttributeHook& hook()
{
    static AttributeHook installed;
    return installed;
}

QString withoutTrailingSeparator(QString path)
{
    // Requiring a size above one keeps the root: "/a/b//" becomes "/a/b", and "/" stays "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
}

int GetAttr(const QString& path)
{
    const QString plain = withoutTrailingSeparator(path);
    if (hook()) {
        if (const std::optional<int> value = hook()(plain))
            return *value;
    }
    const QByteArray native = FileNameCodec::encode(plain);
    struct stat link;
    if (plain.isEmpty() || native.contains('\0') || ::lstat(native.constData(), &link) != 0)
        throw Failure(QStringLiteral("File not found: %1").arg(path), Failure::FileNotFound);

    int value = 0;
    struct stat target = link;
    if (S_ISLNK(link.st_mode)) {
        value |= FileAttribute::ReparsePoint;
        // A dangling link keeps the link's own mode, so it gets neither Directory nor Archive.
        if (::stat(native.constData(), &target) != 0)
            target = link;
    }
    if (S_ISDIR(target.st_mode))
        value |= FileAttribute::Directory;
    else if (S_ISREG(target.st_mode))
        value |= FileAttribute::Archive;
    const int slash = plain.lastIndexOf(QLatin1Char('/'));
    // Only the last name counts. For "/" that name is empty, so the root is never hidden.
    if (plain.mid(slash + 1).startsWith(QLatin1Char('.')))
        value |= FileAttribute::Hidden;
    if (::access(native.constData(), W_OK) != 0)
        value |= FileAttribute::ReadOnly;
    return value;
}

bool AttributeHookInstalled()
{
    return static_cast<bool>(hook());
}

void SetAttributeHookForTesting(AttributeHook installed)
{
    hook() = std::move(installed);
}
