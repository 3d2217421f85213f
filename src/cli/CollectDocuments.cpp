#include "CollectDocuments.h"

#include "AddAllFilesInFolder.h"
#include "PathHelpers.h"
#include "RealPaths.h"
#include "StepTrap.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

QStringList CollectDocuments(UserInteraction& ui, const QStringList& paths, const QString& pattern, QStringList* places)
{
    StepTrap trap(ui, QStringLiteral("clerestine-cli.CollectDocuments"));
    QStringList documents;
    QSet<QString> seen;
    QString root; // the folder argument being walked, empty for a document named directly
    // A link is taken as the document it leads to: that document gets the result, the link
    // stays, and a document reached both directly and through links is taken once.
    const auto append = [&](const QString& path) {
        const QFileInfo info(path);
        const QString canonical = RealPaths::of(path);
        const QString key = canonical.isEmpty() ? path : canonical;
        if (seen.contains(key))
            return;
        seen.insert(key);
        documents << (IsSymbolicLink(path) && !canonical.isEmpty() ? canonical : path);
        if (places) {
            QString place = root.isEmpty() ? QString() : QDir(root).relativeFilePath(info.path());
            // A place outside the folder argument goes to its top; "..hidden" is a folder name like any.
            if (place == QLatin1String(".") || place == QLatin1String("..") || place.startsWith(QLatin1String("../")))
                place.clear();
            *places << place;
        }
    };
    for (const QString& path : paths) {
        if (IsFolder(path)) {
            root = path;
            AddAllFilesInFolder(trap, ui, path, pattern, append);
            root.clear();
        } else {
            append(path);
        }
    }
    return documents;
}
