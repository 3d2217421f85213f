#include "CollectDocuments.h"

#include "AddAllFilesInFolder.h"
#include "PathHelpers.h"
#include "StepTrap.h"

#include <QFileInfo>
#include <QSet>

QStringList CollectDocuments(UserInteraction& ui, const QStringList& paths, const QString& pattern)
{
    StepTrap trap(ui, QStringLiteral("clerestine-cli.CollectDocuments"));
    QStringList documents;
    QSet<QString> seen;
    const auto append = [&](const QString& path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!seen.contains(canonical.isEmpty() ? path : canonical)) {
            seen.insert(canonical.isEmpty() ? path : canonical);
            documents << path;
        }
    };
    for (const QString& path : paths) {
        if (IsFolder(path))
            AddAllFilesInFolder(trap, ui, path, pattern, append);
        else
            append(path);
    }
    return documents;
}
