#pragma once

#include <QString>

// True at the first character of name that cannot stand in a folder name here: NUL or "/".
// Every other character, "?" and control characters included, is a legal name character on
// this system, and a folder named with it holds documents like any other.
bool HasBadChars(const QString& name);

// Whether the walk takes a sub-folder of this name: not empty, no bad characters, not "." or "..".
bool FolderNamePasses(const QString& name);
