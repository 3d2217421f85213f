#pragma once

#include <string>

namespace engine {

// The names our atomic saves give their temporary files: ".clerestine-" then eight hex digits
// then ".tmp", whatever the target's name, so a legal name never fails for being long and a
// temporary left by a killed process is known for ours. Every temporary is held under an
// exclusive flock while its writer lives.
class TemporaryName {
public:
    // A fresh candidate inside `folder` ("" or ending in '/').
    static std::string make(const std::string& folder);
    // Whether a file name (no folder) is one of ours.
    static bool isOurs(const std::string& name);
    // Removes, once per folder per process, the temporaries of ours in `folder` that no live
    // writer holds. Nothing else is touched; failures are ignored (they cost only a leftover).
    static void removeStale(const std::string& folder);
};

} // namespace engine
