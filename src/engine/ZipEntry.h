#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

// What the central directory says about one stored entry; enough to copy it without inflating.
struct ZipEntry {
    std::string name; // as UTF-8, used to look parts up
    std::string rawName; // bytes as stored, written back unchanged
    std::uint64_t index = 0;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::time_t mtime = 0;
    std::uint8_t opsys = 0;
    std::uint32_t externalAttributes = 0;
};

} // namespace engine
