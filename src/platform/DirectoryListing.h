#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The platform's directory listing. Names come sorted case-insensitively (as NTFS yields
// them) so every run is repeatable; "." and ".." never appear. A folder that cannot be read
// throws Failure 70 (permission denied), 76 (path not found) or 75 (any other access error).
namespace DirectoryListing {
// An entry that is not a folder, with what the listing tells of it (links followed for regular).
struct File {
    QString name;
    bool regular = false;
    bool link = false;
};

// Names of the sub-folders of folder, symbolic links to folders included.
QStringList subFolders(const QString& folder);
// Names of the entries of folder that are not folders and match the wildcard pattern;
// hidden entries included.
QStringList files(const QString& folder, const QString& pattern);
// The same entries with their kinds, found without a look-up per name where the listing says it.
std::vector<File> fileEntries(const QString& folder, const QString& pattern);
// The failure a listing reports for a system error number.
[[noreturn]] void fail(int error, const QString& folder);
}
