#pragma once

#include <QString>

// True at the first character of name that is a control character (below 32, 127 to 159),
// a "?", or a character that is neither in Windows-1252 nor printable. Printable
// characters the page lacks pass: our paths carry Unicode end to end.
bool HasBadChars(const QString& name);

// Whether the walk takes a sub-folder of this name: no bad characters, not "." or "..".
bool FolderNamePasses(const QString& name);
