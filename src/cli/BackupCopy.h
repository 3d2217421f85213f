#pragma once

#include <QString>

// Copies `document` to `backup` before the document is replaced: the copy is complete and on
// disk (synced, its folder too) before this returns, keeps the original's permissions and times,
// and never replaces a file already at `backup`. Empty when made, else why not, naming the file.
QString BackupCopy(const QString& document, const QString& backup);
