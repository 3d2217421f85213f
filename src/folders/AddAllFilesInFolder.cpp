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
        std::vector<DirectoryListing::File> files;
        trap.step(122, [&] { files = FileEntriesInFolder(current, pattern); });
        for (const DirectoryListing::File& file : files) {
            if (file.name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = current + QLatin1Char('/') + file.name;
            // The listing found a regular file; only a hidden one that is no link can have the value
            // left out, so only that one is looked at again.
            const bool mayBeLeftOut
                = AttributeHookInstalled() || (file.name.startsWith(QLatin1Char('.')) && !file.link);
            if (trap.test(132, [&] {
                    return !mayBeLeftOut || (FileExists(path) && GetAttr(path) != FileAttribute::HiddenArchive);
                }))
                trap.step(132, [&] { appendPath(CollapseBackslashes(path)); });
        }
    }
}
