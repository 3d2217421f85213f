/*
 * Decides by its characters whether a sub-folder name may be walked.
 */
#include "FolderNameTest.h"

bool HasBadChars(const QString& name)
{
    for (const QChar c : name) {
        if (c == QChar(0) || c == QLatin1Char('/'))
            return true;
    }
    return false;
}

bool FolderNamePasses(const QString& name)
{
    return !name.isEmpty() && !HasBadChars(name) && name != QLatin1String(".") && name != QLatin1String("..");
}
