#pragma once

#include <QString>

// Small path helpers shared by every command. "/" is the only separator.

bool PathExists(const QString& path); // the path names any existing entry
bool IsFolder(const QString& path); // the path names an existing folder
bool IsSymbolicLink(const QString& path); // the path itself is a symbolic link
// The path made absolute against the working folder and cleaned ("." and ".." folded as text,
// links not followed). Unlike QFileInfo, it keeps names that are not UTF-8 (see FileNameCodec).
QString AbsolutePath(const QString& path);
// The absolute path with every link and "." or ".." resolved; empty when it names nothing.
// Unlike QFileInfo, it keeps names that are not UTF-8 (see FileNameCodec).
QString CanonicalPath(const QString& path);
// Makes the folder and any missing folders above it; true when it exists afterwards.
bool MakeFolders(const QString& path);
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
