#include "FolderNameTest.h"

#include "Windows1252.h"

#include <QChar>
#include <QList>

bool HasBadChars(const QString& name)
{
    for (const uint c : name.toUcs4()) {
        if (c < 32 || (c >= 127 && c <= 159) || c == U'?')
            return true;
        if (Windows1252::codeOf(c) < 0 && !QChar::isPrint(c))
            return true;
    }
    return false;
}

bool FolderNamePasses(const QString& name)
{
    return !HasBadChars(name) && name != QLatin1String(".") && name != QLatin1String("..");
}
