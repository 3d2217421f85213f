#pragma once

#include <QStringList>

class FileListModel;
class UserInteraction;

// Appends what was dropped on the list, in the drop's order: a file (or a path that is no
// longer there) as it is; a folder as every file of its whole tree, of any extension, by the walk
// of "Add All Word File(s) In Folder" (AddAllFilesInFolder with "*.*"). No message of its own and
// no duplicate test; failures of the folder scan beneath are reported through ui as it reports them.
void AddDroppedPaths(UserInteraction& ui, FileListModel& list, const QStringList& paths);
