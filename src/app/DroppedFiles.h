#pragma once

#include <QStringList>

class FileListModel;
class UserInteraction;

// Appends what was dropped on the list, in the drop's order: a file (or a path that is no
// longer there) as it is; a folder as every file of its whole tree, of any extension, leaving
// out names that begin with "~" and files whose attribute value is exactly 34 (hidden and
// archive). No message and no duplicate test; failures of the folder walk are reported through ui.
void AddDroppedPaths(UserInteraction& ui, FileListModel& list, const QStringList& paths);
