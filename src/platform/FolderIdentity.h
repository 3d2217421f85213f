#pragma once

#include <QString>

#include <optional>
#include <utility>

// What a folder path resolves to (device and inode), so that two paths to one folder,
// a symbolic-link loop among them, can be told apart from two folders.
using FolderIdentity = std::pair<unsigned long long, unsigned long long>;

// Empty when path cannot be resolved.
std::optional<FolderIdentity> FolderIdentityOf(const QString& path);
