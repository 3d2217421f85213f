#pragma once

#include <string>

#include <sys/types.h>

namespace engine {

// The names our atomic saves give their temporary files: ".clerestine-", eight hex digits, "-",
// eight hex digits that seal the first eight to the file's inode, ".tmp". A temporary gets its
// sealed name only once its writer holds it open under an exclusive flock, so the name proves
// the file ours: a user's file merely named like one (or a copy of one) fails the proof and is
// never touched. Names stay short, so a legal target name never fails for being long.
class TemporaryName {
public:
    // A fresh name inside `folder` ("" or ending in '/') sealed to `inode` (0 seals to no file).
    static std::string make(const std::string& folder, ino_t inode);
    // Whether a file name (no folder) has the form of ours.
    static bool isOurs(const std::string& name);
    // Whether a file name (no folder) is the one of ours sealed to `inode`.
    static bool seals(const std::string& name, ino_t inode);
    // Removes, once per folder per process, the temporaries of ours in `folder` that no live
    // writer holds. Nothing else is touched; failures are ignored (they cost only a leftover).
    static void removeStale(const std::string& folder);
};

} // namespace engine
