#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word97 {

// The streams at the top of a compound file, the container of legacy Office documents (.doc), read
// and replaced. Every sector number, chain and size is checked against the file, so a damaged or
// hostile file gives nullopt or a refusal, never a read out of bounds or an endless walk.
class CompoundFile {
public:
    static std::optional<CompoundFile> parse(std::string bytes);
    // Reads at most maxBytes of the file; a larger or unreadable file gives nullopt.
    static std::optional<CompoundFile> read(const std::string& path, std::size_t maxBytes);

    // The stream of that name (ASCII, compared without case as the format does) directly under the
    // root storage; nullopt when there is none or its chain does not hold its size.
    std::optional<std::string> stream(std::string_view name) const;

    // Replaces the bytes of the stream of that name directly under the root storage (looked up as
    // stream() looks it up). Returns an empty string on success, otherwise a short detail in plain
    // words of why not (for a message such as: "... cannot be saved natively: <detail>"), and then
    // nothing has changed.
    // The file is patched: only the stream's own sectors, their allocation entries, its directory
    // entry's start and size, and sectors appended at the end of the file change. Sectors it no longer
    // needs are zero-filled and freed; a stream that crosses the mini-stream cut-off moves.
    std::string replaceStream(std::string_view name, std::string bytes);
    // The whole file with every replacement applied so far (the original bytes when none).
    const std::string& bytes() const { return m_bytes; }

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0, start = 0;
        std::uint64_t size = 0;
    };
    // The allocation table sectors, and DIFAT sectors listing them, that appending sectors takes.
    struct Growth {
        std::uint32_t fatSectors = 0, difatSectors = 0;
    };
    explicit CompoundFile(std::string bytes);
    bool load();
    bool loadAllocationTable();
    bool loadDirectory(std::uint32_t firstSector);

    // Reading (CompoundFile.cpp).
    std::uint64_t sectorsInFile() const;
    std::uint64_t sectorOffset(std::uint32_t sector) const;
    std::uint64_t miniOffset(std::uint32_t miniSector) const;
    std::uint64_t miniSectorsHeld() const;
    std::uint64_t entryOffset(std::uint32_t id) const;
    bool isMini(std::uint64_t size) const { return size < m_miniCutoff; }
    static std::optional<std::vector<std::uint32_t>> walk(
        const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count, std::uint64_t limit);
    std::optional<std::vector<std::uint32_t>> tableChain(std::uint32_t start) const;
    std::optional<std::vector<std::uint32_t>> chainOf(const Entry& entry) const;
    std::string gather(const std::vector<std::uint32_t>& chain, bool mini, std::uint64_t size) const;
    std::optional<std::uint32_t> find(std::string_view name) const;

    // Writing (CompoundFileReplace.cpp).
    std::optional<std::uint64_t> claimedMiniEnd() const;
    std::optional<Growth> growthFor(std::uint64_t sectors) const;
    void reserve(std::uint64_t sectors, Growth growth, std::uint64_t miniStreamSectors, std::uint64_t miniFatSectors);
    void release(const std::vector<std::uint32_t>& chain, std::size_t from, bool mini);
    void growMiniStream(
        const std::vector<std::uint32_t>& appended, std::size_t streamSectors, std::uint64_t miniSectors);
    std::vector<std::uint32_t> appendSectors(std::uint32_t count, Growth growth);
    void listFatSector(std::uint32_t position, std::uint32_t sector);
    void setFat(std::uint32_t sector, std::uint32_t value);
    void setMiniFat(std::uint32_t miniSector, std::uint32_t value);
    void writeUnit(std::uint64_t at, std::uint32_t unit, std::string_view data);
    void setEntry(std::uint32_t id, std::uint32_t start, std::uint64_t size);
    void link(const std::vector<std::uint32_t>& chain, std::size_t from, bool mini);

    std::string m_bytes;
    std::uint32_t m_sectorSize = 512;
    std::uint32_t m_miniSectorSize = 64;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_fatSectors; // where each sector of m_fat lies
    std::vector<std::uint32_t> m_difatSectors; // the chain listing the FAT sectors past the header's 109
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::uint32_t> m_miniFatSectors;
    std::vector<std::uint32_t> m_miniStreamSectors; // the root entry's chain, which holds the mini sectors
    std::vector<std::uint32_t> m_directorySectors;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_top; // entries directly under the root storage
};

} // namespace word97
