#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

namespace engine {

// What the central directory says about one stored entry; enough to copy it without inflating.
// The names are views: a ZipDirectory holds those of the entries it read; whoever fills an entry
// in by hand keeps its names alive as long as the entry is used.
struct ZipEntry {
    std::string_view name; // as UTF-8, used to look parts up
    std::string_view rawName; // bytes as stored, written back unchanged
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t dataOffset = 0; // where its stored bytes begin in the archive
    std::time_t mtime = 0;
    std::uint32_t index = 0; // its place in the central directory
    std::uint32_t crc = 0;
    std::uint32_t externalAttributes = 0;
    std::uint16_t method = 0;
    std::uint8_t opsys = 0;
};

} // namespace engine
