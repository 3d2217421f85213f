#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Checks where a zip archive's entries lie, read from its own headers: every local header is
// where the central directory says and carries the same name, no entry's header or data reaches
// into another's or into the central directory. A zip library does not check this, and entries
// sharing one stored range turn a small file into an unbounded amount of output.
class ZipLayout {
public:
    // EngineError (Damaged, or Hostile for overlapping entries) naming `path`; `entries` is how
    // many entries the zip library found, which the central directory must agree with.
    // Returns the archive's size in bytes.
    static std::uint64_t check(const std::string& path, std::uint64_t entries);
};

} // namespace engine
