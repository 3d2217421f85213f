#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A rewritten part held whole, ready for its zip entry: deflated through DeflateStream, or
// stored as it is; either way with its CRC.
class Deflater {
public:
    struct Result {
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::string bytes;
    };
    // Throws std::runtime_error when zlib fails (out of memory).
    static Result deflate(std::string_view data);
    // The bytes as they are (method 0).
    static Result store(std::string_view data);
};

} // namespace engine
