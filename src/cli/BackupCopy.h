#pragma once

#include "FileIdentity.h"

#include <QString>

// Copies `document` to `backup` before the document is replaced, as a create-only commit of the
// one safe writer (engine::AtomicFile): it never replaces anything, is on disk with its folder
// entry before this returns, and has the document's owner, group, mode, extended attributes and
// times. Empty when made (`made` then says which file it is), else why not, naming the backup.
QString BackupCopy(const QString& document, const QString& backup, FileIdentity* made);
