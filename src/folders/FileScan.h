#pragma once

#include "DirectoryListing.h"

#include <QString>
#include <QStringList>

#include <vector>

// The bare names of the files in folder (with or without a trailing "/") that match the
// wildcard pattern and exist as files, in listing order; hidden files included, folders never.
// Throws Failure when the folder cannot be listed.
QStringList GetFilesInFolder(const QString& folder, const QString& pattern);
// The same files with what the listing told of them (whether each is a link).
std::vector<DirectoryListing::File> FileEntriesInFolder(const QString& folder, const QString& pattern);

// Whether path names an existing regular file (links followed). Never fails.
bool FileExists(const QString& path);
