#pragma once

#include "ByteSink.h"

#include <functional>
#include <string>

namespace engine {

// A document kept whole in memory by an engine that edits one file, not a package. Fails with
// EngineError naming `path`: Io (missing, unreadable, a folder), Hostile (over Limits::maxPackage).
class WholeFile {
public:
    static std::string read(const std::string& path);
    // Writes `path` whole or not at all through AtomicFile: `write` fills the (decorated) sink.
    // A failure of the sink's own is WriteFailed naming `path`.
    static void write(const std::string& path, const SinkDecorator& decorate, bool syncBeforeReplace,
        const std::function<void(ByteSink&)>& write);
};

} // namespace engine
