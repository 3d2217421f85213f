#include "DroppedFiles.h"

#include "Failure.h"
#include "FileAttributes.h"
#include "FileListModel.h"
#include "FileScan.h"
#include "FolderScan.h"
#include "PathHelpers.h"

namespace {
constexpr int kHiddenArchive = FileAttribute::Hidden | FileAttribute::Archive;

bool isDroppedFolder(const QString& path)
{
    return IsFolder(path) && (GetAttr(path) & FileAttribute::Directory) != 0;
}

// A dropped folder may arrive with a closing "/"; the walk adds its own.
QString withoutClosingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder == QStringLiteral("/") ? QString() : folder;
}

void addFolderTree(UserInteraction& ui, FileListModel& list, const QString& folder)
{
    QStringList folders { withoutClosingSlash(folder) + QLatin1Char('/') };
    GetSubDirectories2016(ui, folders, true);
    for (const QString& entry : std::as_const(folders)) {
        const QString current = entry.chopped(1);
        QStringList names;
        try {
            names = GetFilesInFolder(current, QStringLiteral("*.*"));
        } catch (const Failure&) {
            continue; // a folder that went or shut between the walk and its listing gives nothing
        }
        for (const QString& name : std::as_const(names)) {
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = current + QLatin1Char('/') + name;
            try {
                if (FileExists(path) && GetAttr(path) != kHiddenArchive)
                    list.AppendPath(CollapseBackslashes(path));
            } catch (const Failure&) {
                // gone since it was listed
            }
        }
    }
}
}

void AddDroppedPaths(UserInteraction& ui, FileListModel& list, const QStringList& paths)
{
    for (const QString& path : paths) {
        if (isDroppedFolder(path))
            addFolderTree(ui, list, path);
        else
            list.AppendPath(path);
    }
}
