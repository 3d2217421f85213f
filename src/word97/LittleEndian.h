/*
 * le16 and le32 build values low byte first from a byte view, and putLe16, putLe32 and appendLe32
 * write them back the same way into a string. None of them checks bounds: reads and in-place
 * writes touch `at` up to `at + 3` as given, and only appendLe32 grows the string.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Little-endian integers in bytes, as compound files and Word's own structures hold them. The caller
// checks the range.
namespace word97 {

inline std::uint16_t le16(std::string_view bytes, std::size_t at)
{
    // Each byte goes through unsigned char first so that bytes of 0x80 and above are not
    // sign-extended into the upper bits; 0x34, 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline std::uint32_t le32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(le16(bytes, at)) | static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

inline void putLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

inline void putLe16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void appendLe32(std::string& bytes, std::uint32_t value)
{
    // Four zero bytes are appended first so that putLe32 writes only inside the string.
    bytes.append(4, '\0');
    putLe32(bytes, bytes.size() - 4, value);
}

} // namespace word97
