#pragma once

#include <QString>

#include <functional>
#include <optional>

// The attribute bits the program tests, as the platform reports them for a path:
// directory 16, hidden 2 (name begins with "."), read-only 1 (the user cannot write it),
// archive 32 (every regular file), reparse point 1024 (a symbolic link), system 4 never.
namespace FileAttribute {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;

// Whole values the folder walks compare against, not bit tests: a file that is hidden and archive
// and nothing else is left out; a hidden system folder, also as a link, is not walked.
inline constexpr int HiddenArchive = Hidden | Archive; // 34
inline constexpr int HiddenSystemFolder = Hidden | System | Directory; // 22
inline constexpr int HiddenSystemFolderLink = HiddenSystemFolder | ReparsePoint; // 1046
}

// The attribute value of path (trailing "/" allowed). Throws Failure 53 when nothing is there.
int GetAttr(const QString& path);

// Lets a test present values Linux never produces (system folders): the hook sees the path
// without trailing "/" (root stays "/") and answers a value, or nothing to use the real one.
using AttributeHook = std::function<std::optional<int>(const QString& path)>;
void SetAttributeHookForTesting(AttributeHook hook);
bool AttributeHookInstalled();
