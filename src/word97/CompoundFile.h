#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word97 {

// Read-only access to the streams at the top of a compound file, the container of legacy Office
// documents (.doc). Every sector number, chain and size is checked against the file, so a damaged
// or hostile file gives nullopt, never a read out of bounds or an endless walk.
class CompoundFile {
public:
    static std::optional<CompoundFile> parse(std::string bytes);
    // Reads at most maxBytes of the file; a larger or unreadable file gives nullopt.
    static std::optional<CompoundFile> read(const std::string& path, std::size_t maxBytes);

    // The stream of that name (ASCII, compared without case as the format does) directly under the
    // root storage; nullopt when there is none or its chain does not hold its size.
    std::optional<std::string> stream(std::string_view name) const;

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0, start = 0;
        std::uint64_t size = 0;
    };
    explicit CompoundFile(std::string bytes);
    bool load();
    static std::optional<std::string> gather(const std::vector<std::uint32_t>& table, const std::string& source,
        std::uint64_t base, std::uint32_t unit, std::uint32_t start, std::uint64_t size);
    std::optional<std::string> chainBytes(std::uint32_t start, std::uint64_t size) const;
    std::optional<std::string> miniChainBytes(std::uint32_t start, std::uint64_t size) const;
    std::optional<std::vector<std::uint32_t>> table(std::uint32_t start) const;

    std::string m_bytes;
    std::uint32_t m_sectorSize = 512;
    std::uint32_t m_miniSectorSize = 64;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::string m_miniStream;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_top; // entries directly under the root storage
};

} // namespace word97
