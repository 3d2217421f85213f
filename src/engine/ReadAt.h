#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Reads up to `length` bytes at `offset` of `fd`, through interruptions and short reads; fewer
// only where the file ends. Throws EngineError(Io) naming `path` when the system fails.
std::size_t readAt(int fd, const std::string& path, std::uint64_t offset, char* out, std::size_t length);

} // namespace engine
