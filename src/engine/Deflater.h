#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Compresses a part we rewrote, through libzip.
class Deflater {
public:
    struct Result {
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::string bytes;
    };
    // Throws std::runtime_error if libzip fails (out of memory).
    static Result deflate(std::string_view data);
    // The bytes as they are (method 0), with their CRC.
    static Result store(std::string_view data);
};

} // namespace engine
