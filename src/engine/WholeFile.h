#pragma once

#include <string>

namespace engine {

// A document kept whole in memory by an engine that edits one file, not a package. Fails with
// EngineError naming `path`: Io (missing, unreadable, a folder), Hostile (over Limits::maxPackage).
class WholeFile {
public:
    static std::string read(const std::string& path);
};

} // namespace engine
