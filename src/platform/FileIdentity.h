#pragma once

#include <QString>

#include <optional>
#include <utility>

// What a path resolves to (device and inode), so that two paths to one file or folder (a
// symbolic-link loop, a second spelling, a bind mount) can be told apart from two of them.
using FileIdentity = std::pair<unsigned long long, unsigned long long>;

// Empty when path cannot be resolved.
std::optional<FileIdentity> FileIdentityOf(const QString& path);
