#pragma once

#include <QString>
#include <QStringList>

// The platform's directory listing. Names come sorted case-insensitively (as NTFS yields
// them) so every run is repeatable; "." and ".." never appear. A folder that cannot be read
// throws Failure 70 (permission denied), 76 (path not found) or 75 (any other access error).
namespace DirectoryListing {
// Names of the sub-folders of folder, symbolic links to folders included.
QStringList subFolders(const QString& folder);
// Names of the entries of folder that are not folders and match the wildcard pattern;
// hidden entries included.
QStringList files(const QString& folder, const QString& pattern);
// The failure a listing reports for a system error number.
[[noreturn]] void fail(int error, const QString& folder);
}
