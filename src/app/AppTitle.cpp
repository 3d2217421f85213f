/*
 * A long name with no space left to cut at is returned whole.
 */
#include "AppTitle.h"

QString SetAppTitle(const QString& productName)
{
    QString title = productName;
    while (title.size() > 40) {
        const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
        if (space < 0)
            break;
        title.truncate(space);
    }
    return title;
}
