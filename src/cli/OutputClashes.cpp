#include "OutputClashes.h"

#include "PathHelpers.h"

#include <QFileInfo>
#include <QHash>

QStringList OutputClashes(const QStringList& documents, const QString& outputFolder)
{
    QHash<QString, QString> listed; // where each document really is -> as listed
    for (const QString& document : documents) {
        const QString canonical = QFileInfo(document).canonicalFilePath();
        listed.insert(canonical.isEmpty() ? document : canonical, document);
    }
    const QString folder = QFileInfo(outputFolder).canonicalFilePath();
    QHash<QString, QString> claimed; // result path -> the document that writes it
    QStringList clashes;
    for (const QString& document : documents) {
        // The path the removal computes, here in canonical form to compare with the listed ones.
        const QString result = CollapseBackslashes(folder + QLatin1Char('/') + FileNameOfPath(document));
        const QString canonical = QFileInfo(document).canonicalFilePath();
        const QString other = listed.value(result);
        if (!other.isEmpty() && result != (canonical.isEmpty() ? document : canonical)) {
            clashes << QStringLiteral("its result %1 would replace the listed document %2").arg(result, other);
        } else if (claimed.contains(result)) {
            clashes
                << QStringLiteral("its result %1 would replace the result of %2").arg(result, claimed.value(result));
        } else {
            claimed.insert(result, document);
            clashes << QString();
        }
    }
    return clashes;
}
