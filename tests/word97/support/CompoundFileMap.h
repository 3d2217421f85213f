#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Who holds each sector and mini sector of a compound file, read straight from its header, tables
// and directory, apart from the reader under test: tests use it to tell which bytes a patch was
// allowed to touch and to read streams back independently. Throws std::runtime_error on a file it
// cannot follow, or whose allocation table does not mark its own sectors and the DIFAT's as such.
class CompoundFileMap {
public:
    enum class Role { Free, Fat, Difat, Directory, MiniFat, MiniStream, Stream };
    struct Holder {
        Role role = Role::Free;
        std::uint32_t entry = 0; // the directory entry of a Stream
    };

    explicit CompoundFileMap(const std::string& bytes);

    std::uint32_t sectorSize() const { return m_sectorSize; }
    std::size_t sectors() const { return m_holders.size(); }
    const Holder& holder(std::size_t sector) const { return m_holders.at(sector); }
    std::size_t miniSectors() const { return m_miniHolders.size(); }
    // The stream entry holding that mini sector, if any.
    std::optional<std::uint32_t> miniHolder(std::size_t miniSector) const { return m_miniHolders.at(miniSector); }
    // What the allocation tables say of a sector, of a mini sector (0xFFFFFFFF: free).
    std::uint32_t fatEntry(std::uint32_t sector) const { return m_fat.at(sector); }
    std::uint32_t miniFatEntry(std::uint32_t miniSector) const { return m_miniFat.at(miniSector); }
    // Mini sectors within the root entry's recorded size.
    std::uint64_t miniSectorsInUse() const;
    std::uint64_t sectorOffset(std::uint32_t sector) const { return (std::uint64_t { sector } + 1) * m_sectorSize; }
    std::uint64_t miniOffset(std::uint32_t miniSector) const;
    std::uint64_t entryOffset(std::uint32_t entry) const;
    std::size_t entries() const { return m_entries.size(); }
    // The stream of that name directly under the root storage.
    std::uint32_t topStream(const std::string& name) const;
    // Every stream of the tree, storages' included; whether one lies directly under the root.
    const std::vector<std::uint32_t>& streams() const { return m_streams; }
    bool isTop(std::uint32_t entry) const { return m_entries.at(entry).top; }
    const std::string& name(std::uint32_t entry) const { return m_entries.at(entry).name; }
    // Its sectors (or mini sectors) in order, and its bytes read through them.
    std::vector<std::uint32_t> chainOf(std::uint32_t entry) const;
    bool isMini(std::uint32_t entry) const { return m_entries.at(entry).size < 4096; }
    std::string contents(std::uint32_t entry) const;

private:
    struct Entry {
        std::string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0, start = 0;
        std::uint64_t size = 0;
        bool top = false;
    };
    std::uint32_t u32(std::uint64_t at) const;
    std::vector<std::uint32_t> follow(
        const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count) const;
    void hold(const std::vector<std::uint32_t>& sectors, Role role, std::uint32_t entry = 0);

    std::string m_bytes;
    std::uint32_t m_sectorSize = 512;
    std::vector<std::uint32_t> m_fat, m_miniFat, m_directory, m_miniStream;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_streams;
    std::vector<Holder> m_holders;
    std::vector<std::optional<std::uint32_t>> m_miniHolders;
};
