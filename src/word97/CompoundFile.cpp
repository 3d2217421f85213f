#include "CompoundFile.h"

#include <algorithm>
#include <fstream>

namespace word97 {

namespace {

constexpr std::uint32_t MaxRegular = 0xFFFFFFFA;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr std::uint8_t StreamType = 2, RootType = 5;

std::uint16_t u16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t u32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}

char16_t folded(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

CompoundFile::CompoundFile(std::string bytes)
    : m_bytes(std::move(bytes))
{
}

std::optional<CompoundFile> CompoundFile::parse(std::string bytes)
{
    CompoundFile file(std::move(bytes));
    if (!file.load())
        return std::nullopt;
    return file;
}

std::optional<CompoundFile> CompoundFile::read(const std::string& path, std::size_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + static_cast<std::size_t>(in.gcount()) > maxBytes)
            return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return std::nullopt;
    return parse(std::move(bytes));
}

// Follows a chain through `table` and gathers `size` bytes of `source`, whose sector n starts at
// base + n × unit. Some writers leave the file's last sector short.
std::optional<std::string> CompoundFile::gather(const std::vector<std::uint32_t>& table, const std::string& source,
    std::uint64_t base, std::uint32_t unit, std::uint32_t start, std::uint64_t size)
{
    std::string out;
    std::uint32_t sector = start;
    std::vector<bool> seen(table.size(), false);
    while (out.size() < size) {
        if (sector >= table.size() || seen[sector])
            return std::nullopt;
        seen[sector] = true;
        const std::uint64_t at = base + static_cast<std::uint64_t>(sector) * unit;
        if (at >= source.size())
            return std::nullopt;
        out.append(source, static_cast<std::size_t>(at), unit);
        sector = table[sector];
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
}

std::optional<std::string> CompoundFile::chainBytes(std::uint32_t start, std::uint64_t size) const
{
    return gather(m_fat, m_bytes, m_sectorSize, m_sectorSize, start, size);
}

std::optional<std::string> CompoundFile::miniChainBytes(std::uint32_t start, std::uint64_t size) const
{
    return gather(m_miniFat, m_miniStream, 0, m_miniSectorSize, start, size);
}

// A chain of sectors read as a table of sector numbers (the directory's, the mini table's).
std::optional<std::vector<std::uint32_t>> CompoundFile::table(std::uint32_t start) const
{
    std::vector<std::uint32_t> values;
    std::uint32_t sector = start;
    std::vector<bool> seen(m_fat.size(), false);
    while (sector != EndOfChain) {
        if (sector >= m_fat.size() || seen[sector])
            return std::nullopt;
        seen[sector] = true;
        const std::uint64_t at = (static_cast<std::uint64_t>(sector) + 1) * m_sectorSize;
        if (at + m_sectorSize > m_bytes.size())
            return std::nullopt;
        for (std::uint32_t i = 0; i < m_sectorSize; i += 4)
            values.push_back(u32(m_bytes, static_cast<std::size_t>(at) + i));
        sector = m_fat[sector];
    }
    return values;
}

bool CompoundFile::load()
{
    if (m_bytes.size() < 512 || m_bytes.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0)
        return false;
    const std::uint16_t sectorShift = u16(m_bytes, 0x1E);
    if (sectorShift != 9 && sectorShift != 12)
        return false;
    m_sectorSize = 1u << sectorShift;
    if (u16(m_bytes, 0x20) != 6)
        return false;
    const std::uint32_t fatSectors = u32(m_bytes, 0x2C);
    const std::uint32_t firstDirectory = u32(m_bytes, 0x30);
    m_miniCutoff = u32(m_bytes, 0x38);
    const std::uint32_t firstMiniFat = u32(m_bytes, 0x3C);
    std::uint32_t difatSector = u32(m_bytes, 0x44);
    const std::uint32_t difatSectors = u32(m_bytes, 0x48);
    const std::uint64_t sectorsInFile = m_bytes.size() / m_sectorSize + 1;
    if (fatSectors > sectorsInFile || difatSectors > sectorsInFile)
        return false;

    std::vector<std::uint32_t> fatLocations;
    for (std::size_t i = 0; i < 109; ++i)
        fatLocations.push_back(u32(m_bytes, 0x4C + 4 * i));
    for (std::uint32_t n = 0; n < difatSectors && difatSector < MaxRegular; ++n) {
        const std::uint64_t at = (static_cast<std::uint64_t>(difatSector) + 1) * m_sectorSize;
        if (at + m_sectorSize > m_bytes.size())
            return false;
        for (std::uint32_t i = 0; i + 4 < m_sectorSize; i += 4)
            fatLocations.push_back(u32(m_bytes, static_cast<std::size_t>(at) + i));
        difatSector = u32(m_bytes, static_cast<std::size_t>(at) + m_sectorSize - 4);
    }
    if (fatLocations.size() < fatSectors)
        return false;
    for (std::uint32_t i = 0; i < fatSectors; ++i) {
        const std::uint64_t at = (static_cast<std::uint64_t>(fatLocations[i]) + 1) * m_sectorSize;
        if (fatLocations[i] >= MaxRegular || at + m_sectorSize > m_bytes.size())
            return false;
        for (std::uint32_t j = 0; j < m_sectorSize; j += 4)
            m_fat.push_back(u32(m_bytes, static_cast<std::size_t>(at) + j));
    }

    const auto directory = table(firstDirectory);
    if (!directory)
        return false;
    const std::size_t entryCount = directory->size() * 4 / 128;
    std::string raw;
    raw.reserve(directory->size() * 4);
    for (std::uint32_t value : *directory)
        for (int shift = 0; shift < 32; shift += 8)
            raw += static_cast<char>(value >> shift & 0xFF);
    for (std::size_t i = 0; i < entryCount; ++i) {
        const std::string_view e = std::string_view(raw).substr(i * 128, 128);
        Entry entry;
        const std::size_t nameBytes = std::min<std::size_t>(u16(e, 64), 64);
        for (std::size_t c = 0; c + 1 < nameBytes; c += 2)
            entry.name += static_cast<char16_t>(u16(e, c));
        while (!entry.name.empty() && entry.name.back() == u'\0')
            entry.name.pop_back();
        entry.type = static_cast<std::uint8_t>(e[66]);
        entry.left = u32(e, 68);
        entry.right = u32(e, 72);
        entry.child = u32(e, 76);
        entry.start = u32(e, 116);
        entry.size = u32(e, 120) | (sectorShift == 9 ? 0 : static_cast<std::uint64_t>(u32(e, 124)) << 32);
        m_entries.push_back(std::move(entry));
    }
    if (m_entries.empty() || m_entries[0].type != RootType)
        return false;

    if (firstMiniFat < MaxRegular) {
        const auto miniFat = table(firstMiniFat);
        if (!miniFat)
            return false;
        m_miniFat = *miniFat;
        // Writers record the mini stream's used bytes; its last sector is whole all the same.
        const std::uint64_t whole = (m_entries[0].size + m_sectorSize - 1) / m_sectorSize * m_sectorSize;
        const auto miniStream = chainBytes(m_entries[0].start, whole);
        if (!miniStream)
            return false;
        m_miniStream = *miniStream;
    }

    // The root's children form a tree through their siblings; a repeated entry means a loop.
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<std::uint32_t> pending { m_entries[0].child };
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == NoStream)
            continue;
        if (id >= m_entries.size() || id == 0 || seen[id])
            return false;
        seen[id] = true;
        m_top.push_back(id);
        pending.push_back(m_entries[id].left);
        pending.push_back(m_entries[id].right);
    }
    return true;
}

std::optional<std::string> CompoundFile::stream(std::string_view name) const
{
    for (std::uint32_t id : m_top) {
        const Entry& entry = m_entries[id];
        if (entry.type != StreamType || entry.name.size() != name.size())
            continue;
        if (!std::equal(name.begin(), name.end(), entry.name.begin(),
                [](char a, char16_t b) { return folded(static_cast<unsigned char>(a)) == folded(b); }))
            continue;
        if (entry.size > m_bytes.size())
            return std::nullopt;
        return entry.size < m_miniCutoff ? miniChainBytes(entry.start, entry.size)
                                         : chainBytes(entry.start, entry.size);
    }
    return std::nullopt;
}

} // namespace word97
