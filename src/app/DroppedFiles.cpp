#include "DroppedFiles.h"

#include "AddAllFilesInFolder.h"
#include "FileAttributes.h"
#include "FileListModel.h"
#include "PathHelpers.h"
#include "StepTrap.h"

namespace {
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
}

void AddDroppedPaths(UserInteraction& ui, FileListModel& list, const QStringList& paths)
{
    // The drop has no error report of its own; the folder walk beneath reports as it always does.
    StepTrap quiet = StepTrap::silent(ui);
    for (const QString& path : paths) {
        if (isDroppedFolder(path))
            AddAllFilesInFolder(quiet, ui, withoutClosingSlash(path), QStringLiteral("*.*"),
                [&list](const QString& file) { list.AppendPath(file); });
        else
            list.AppendPath(path);
    }
}
