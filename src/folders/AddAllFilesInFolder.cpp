#include "AddAllFilesInFolder.h"

#include "FileAttributes.h"
#include "FileScan.h"
#include "FolderScan.h"
#include "PathHelpers.h"
#include "StepTrap.h"

void AddAllFilesInFolder(StepTrap& trap, UserInteraction& ui, const QString& folder, const QString& pattern,
    const std::function<void(const QString&)>& appendPath)
{
    QStringList folders;
    trap.step(114, [&] { folders = QStringList { folder + QLatin1Char('/') }; });
    trap.step(116, [&] { GetSubDirectories2016(ui, folders, true); });
    for (const QString& entry : std::as_const(folders)) {
        const QString current = entry.chopped(1);
        // A fresh list per folder: a failed listing must not re-add the previous folder's names.
        QStringList names;
        trap.step(122, [&] { names = GetFilesInFolder(current, pattern); });
        for (const QString& name : std::as_const(names)) {
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = current + QLatin1Char('/') + name;
            if (trap.test(132, [&] { return FileExists(path) && GetAttr(path) != FileAttribute::HiddenArchive; }))
                trap.step(132, [&] { appendPath(CollapseBackslashes(path)); });
        }
    }
}
