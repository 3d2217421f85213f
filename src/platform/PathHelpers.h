#pragma once

#include <QString>

// Small path helpers shared by every command. "/" is the only separator.

bool PathExists(const QString& path); // the path names any existing entry
bool IsFolder(const QString& path); // the path names an existing folder
QString FileNameOfPath(const QString& path); // text after the last "/"
// Folds doubled "/" ("//" -> "/", left to right, non-overlapping); a leading run of "/" becomes
// one "/". The name is the original design's, where the separator was a backslash.
QString CollapseBackslashes(const QString& path);
// Folder id 0 is the desktop. Empty when the desktop names no such folder.
QString GetSpecialFolderPath(int folderId);
// The desktop folder followed by "/". Throws Failure when the desktop names none.
QString DesktopFolder();

// Tests replace the desktop's answer; an empty function restores it.
void SetSpecialFolderLookupForTesting(QString (*lookup)(int folderId));
