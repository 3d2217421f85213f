#include "WordBinarySections.h"

#include "CompoundFile.h"

#include <cstdint>

namespace word97 {

namespace {

constexpr std::size_t maxFileBytes = std::size_t { 1 } << 30;

std::uint16_t u16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t u32(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}

} // namespace

std::optional<std::size_t> wordBinarySectionCount(const CompoundFile& file)
{
    const auto main = file.stream("WordDocument");
    // Word 97 and later sign the main stream 0xA5EC, Word 6 and 95 0xA5DC.
    if (!main || main->size() < 0x100 || (u16(*main, 0) != 0xA5EC && u16(*main, 0) != 0xA5DC))
        return std::nullopt;
    const std::uint16_t version = u16(*main, 2);
    const std::uint16_t flags = u16(*main, 0x0A);
    if (flags & 0x0100) // encrypted: what follows the first bytes cannot be trusted
        return std::nullopt;
    // The section table: n + 1 character positions (4 bytes each) and n descriptors (12 bytes each).
    std::uint32_t offset = 0, length = 0;
    std::optional<std::string> table;
    if (version >= 101 && version <= 105) { // Word 6 and Word 95 keep it in the main stream
        offset = u32(*main, 0x88);
        length = u32(*main, 0x8C);
        table = main;
    } else if (version >= 0xC0) {
        offset = u32(*main, 0xCA);
        length = u32(*main, 0xCE);
        table = file.stream(flags & 0x0200 ? "1Table" : "0Table");
    } else {
        return std::nullopt;
    }
    if (!table || length < 4 + 16 || (length - 4) % 16 != 0
        || static_cast<std::uint64_t>(offset) + length > table->size())
        return std::nullopt;
    return (length - 4) / 16;
}

std::optional<std::size_t> wordBinarySectionCount(const std::string& path)
{
    const auto file = CompoundFile::read(path, maxFileBytes);
    return file ? wordBinarySectionCount(*file) : std::nullopt;
}

} // namespace word97
