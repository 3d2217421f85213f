#pragma once

#include <QString>

#include <functional>

class StepTrap;
class UserInteraction;

// The one walk of a folder tree, behind "Add All Word File(s) In Folder", dropped folders and the
// command line: every file of folder and of the folders beneath it (level order) whose name
// matches pattern, passes to appendPath as a full path. Names beginning with "~" and files whose
// attribute value is exactly FileAttribute::HiddenArchive (34) are left out. Failures are
// reported through trap under the caller's label (steps 114 to 132); a silent trap passes them over.
void AddAllFilesInFolder(StepTrap& trap, UserInteraction& ui, const QString& folder, const QString& pattern,
    const std::function<void(const QString& path)>& appendPath);
