/*
 * Reads a compound file held in memory and gives back the streams directly under its root. load
 * checks the header, builds the allocation table from the header's list and the DIFAT chain, reads
 * the directory, then the mini allocation table and the sectors of the mini stream, and last
 * collects the root's top-level entries. parse and read return only a file whose load succeeded,
 * so every lookup runs on loaded tables. stream finds an entry by name, walks its chain through
 * the regular or the mini table as its size falls against the cut-off, and joins the units into a
 * string of the entry's size. Every chain is bounded by its table and the file, and a chain that
 * repeats a unit is rejected.
 */
#include "CompoundFile.h"

#include "CompoundFileFormat.h"
#include "LittleEndian.h"

#include <algorithm>
#include <fstream>

namespace word97 {

namespace {

// Folds ASCII lowercase to uppercase only; any other unit is compared as it stands.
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
    // A short last read sets the fail bit but still reports its gcount, so those bytes are kept.
    // With maxBytes 100000, the second 65536-byte chunk would reach 131072, so the read gives
    // nullopt.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + static_cast<std::size_t>(in.gcount()) > maxBytes)
            return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // bad() marks a real read error; fail and eof are expected at the end of the file.
    if (in.bad())
        return std::nullopt;
    return parse(std::move(bytes));
}

// Sectors that hold at least one byte of the file: some writers leave the last one short.
std::uint64_t CompoundFile::sectorsInFile() const
{
    // The header takes the first sector-sized block, so sector n starts at (n + 1) * size. With
    // 512-byte sectors, 1537 bytes give 1536 / 512 = 3 sectors, the last holding one byte; 1536
    // bytes give 2.
    return m_bytes.size() <= m_sectorSize ? 0 : (m_bytes.size() - 1) / m_sectorSize;
}

std::uint64_t CompoundFile::sectorOffset(std::uint32_t sector) const
{
    return (static_cast<std::uint64_t>(sector) + 1) * m_sectorSize;
}

// Mini sectors never straddle sectors: the sector size is a multiple of theirs.
std::uint64_t CompoundFile::miniOffset(std::uint32_t miniSector) const
{
    const std::uint64_t at = static_cast<std::uint64_t>(miniSector) * m_miniSectorSize;
    // With 64-byte mini sectors and 512-byte sectors, mini sector 10 lies at 640: index 1 of the
    // mini stream's chain, 128 bytes in.
    return sectorOffset(m_miniStreamSectors[static_cast<std::size_t>(at / m_sectorSize)]) + at % m_sectorSize;
}

std::uint64_t CompoundFile::miniSectorsHeld() const
{
    // For example, 3 sectors of 512 bytes hold 3 * 8 = 24 mini sectors.
    return static_cast<std::uint64_t>(m_miniStreamSectors.size()) * (m_sectorSize / m_miniSectorSize);
}

std::uint64_t CompoundFile::entryOffset(std::uint32_t id) const
{
    // Entries are 128 bytes. Id 5 lies at 640: directory sector index 1, 128 bytes in.
    const std::uint64_t at = static_cast<std::uint64_t>(id) * cfb::EntrySize;
    return sectorOffset(m_directorySectors[static_cast<std::size_t>(at / m_sectorSize)]) + at % m_sectorSize;
}

// The first `count` units of a chain through `table`, each below `limit`; a chain that leaves the
// table or comes back on itself gives nullopt.
std::optional<std::vector<std::uint32_t>> CompoundFile::walk(
    const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count, std::uint64_t limit)
{
    // Clamping to the table keeps both seen[] and table[] in range.
    limit = std::min<std::uint64_t>(limit, table.size());
    // A loop-free chain cannot have more units than the limit, and this check also bounds the
    // reserve.
    if (count > limit)
        return std::nullopt;
    std::vector<std::uint32_t> units;
    units.reserve(static_cast<std::size_t>(count));
    std::vector<bool> seen(static_cast<std::size_t>(limit), false);
    std::uint32_t unit = start;
    for (std::uint64_t n = 0; n < count; ++n) {
        // End and free marks are above any limit, so a chain shorter than count fails here. The
        // value after the count-th unit is never read.
        if (unit >= limit || seen[unit])
            return std::nullopt;
        seen[unit] = true;
        units.push_back(unit);
        unit = table[unit];
    }
    return units;
}

// The whole sectors of a chain that runs to its end mark (the directory's, the mini table's).
std::optional<std::vector<std::uint32_t>> CompoundFile::tableChain(std::uint32_t start) const
{
    std::vector<std::uint32_t> sectors;
    std::vector<bool> seen(m_fat.size(), false);
    std::uint32_t sector = start;
    while (sector != cfb::EndOfChain) {
        // Unlike walk, each sector here must lie wholly inside the file, because its contents are
        // read directly as table entries.
        if (sector >= m_fat.size() || seen[sector] || sectorOffset(sector) + m_sectorSize > m_bytes.size())
            return std::nullopt;
        seen[sector] = true;
        sectors.push_back(sector);
        sector = m_fat[sector];
    }
    return sectors;
}

std::optional<std::vector<std::uint32_t>> CompoundFile::chainOf(const Entry& entry) const
{
    const bool mini = isMini(entry.size);
    const std::uint32_t unit = mini ? m_miniSectorSize : m_sectorSize;
    // Rounds up: 4097 bytes in 512-byte sectors need 8 + 1 = 9.
    const std::uint64_t count = entry.size / unit + (entry.size % unit != 0);
    // Mini units are bounded by what the mini stream's sectors hold; regular ones by the sectors
    // present in the file.
    return mini ? walk(m_miniFat, entry.start, count, miniSectorsHeld())
                : walk(m_fat, entry.start, count, sectorsInFile());
}

// A short last sector of the file reads as zeros.
std::string CompoundFile::gather(const std::vector<std::uint32_t>& chain, bool mini, std::uint64_t size) const
{
    const std::uint32_t unit = mini ? m_miniSectorSize : m_sectorSize;
    std::string out;
    out.reserve(static_cast<std::size_t>(size));
    for (std::uint32_t u : chain) {
        const std::uint64_t at = mini ? miniOffset(u) : sectorOffset(u);
        const std::size_t from = out.size();
        // A unit past the end appends nothing, and a short last sector appends less than a unit.
        // The resize pads both with zeros.
        if (at < m_bytes.size())
            out.append(m_bytes, static_cast<std::size_t>(at), unit);
        out.resize(from + unit);
    }
    // Cuts off the padding of the last unit.
    out.resize(static_cast<std::size_t>(size));
    return out;
}

bool CompoundFile::loadAllocationTable()
{
    const std::uint32_t fatSectors = le32(m_bytes, cfb::FatCount);
    std::uint32_t difatSector = le32(m_bytes, cfb::FirstDifat);
    const std::uint32_t difatSectors = le32(m_bytes, cfb::DifatCount);
    // Counts larger than the file could hold are rejected before they drive any loop.
    const std::uint64_t sectorsInFile = m_bytes.size() / m_sectorSize + 1;
    if (fatSectors > sectorsInFile || difatSectors > sectorsInFile)
        return false;

    std::vector<std::uint32_t> fatLocations;
    for (std::size_t i = 0; i < cfb::HeaderFatSlots; ++i)
        fatLocations.push_back(le32(m_bytes, cfb::HeaderFatList + 4 * i));
    // The walk stops after the declared count or at any mark. Each DIFAT sector lists sectorSize /
    // 4 - 1 FAT locations (127 for 512 bytes); its last four bytes name the next DIFAT sector.
    for (std::uint32_t n = 0; n < difatSectors && difatSector < cfb::MaxRegular; ++n) {
        const std::uint64_t at = sectorOffset(difatSector);
        if (at + m_sectorSize > m_bytes.size())
            return false;
        m_difatSectors.push_back(difatSector);
        for (std::uint32_t i = 0; i + 4 < m_sectorSize; i += 4)
            fatLocations.push_back(le32(m_bytes, static_cast<std::size_t>(at) + i));
        difatSector = le32(m_bytes, static_cast<std::size_t>(at) + m_sectorSize - 4);
    }
    if (fatLocations.size() < fatSectors)
        return false;
    // Each FAT sector must be a regular number and lie wholly in the file; it adds sectorSize / 4
    // entries. Its location is kept in m_fatSectors.
    for (std::uint32_t i = 0; i < fatSectors; ++i) {
        const std::uint64_t at = sectorOffset(fatLocations[i]);
        if (fatLocations[i] >= cfb::MaxRegular || at + m_sectorSize > m_bytes.size())
            return false;
        m_fatSectors.push_back(fatLocations[i]);
        for (std::uint32_t j = 0; j < m_sectorSize; j += 4)
            m_fat.push_back(le32(m_bytes, static_cast<std::size_t>(at) + j));
    }
    return true;
}

bool CompoundFile::loadDirectory(std::uint32_t firstSector)
{
    const auto sectors = tableChain(firstSector);
    if (!sectors)
        return false;
    m_directorySectors = *sectors;
    // There are four entries per 512-byte sector and thirty-two per 4096-byte sector.
    const std::size_t entryCount = m_directorySectors.size() * (m_sectorSize / cfb::EntrySize);
    for (std::uint32_t id = 0; id < entryCount; ++id) {
        // tableChain kept each directory sector whole within the file, so the entry's 128 bytes
        // can be read.
        const std::string_view e = std::string_view(m_bytes).substr(static_cast<std::size_t>(entryOffset(id)));
        Entry entry;
        // The stored length counts bytes, including the terminator. It is capped at the 64-byte
        // name field, and trailing nul units are trimmed.
        const std::size_t nameBytes = std::min<std::size_t>(le16(e, 64), 64);
        for (std::size_t c = 0; c + 1 < nameBytes; c += 2)
            entry.name += static_cast<char16_t>(le16(e, c));
        while (!entry.name.empty() && entry.name.back() == u'\0')
            entry.name.pop_back();
        entry.type = static_cast<std::uint8_t>(e[66]);
        entry.left = le32(e, 68);
        entry.right = le32(e, 72);
        entry.child = le32(e, 76);
        entry.start = le32(e, cfb::EntryStart);
        entry.size = le32(e, cfb::EntrySizeLow);
        // Version 3 files keep only the low half; writers leave anything in the high one.
        if (m_sectorSize != 512)
            entry.size |= static_cast<std::uint64_t>(le32(e, cfb::EntrySizeHigh)) << 32;
        m_entries.push_back(std::move(entry));
    }
    // The first entry must be the root, because the tree walk and the mini stream start from it.
    return !m_entries.empty() && m_entries[0].type == cfb::RootType;
}

bool CompoundFile::load()
{
    // 512 bytes is the header's size; the eight bytes are the format's signature.
    if (m_bytes.size() < 512 || m_bytes.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0)
        return false;
    const std::uint16_t sectorShift = le16(m_bytes, 0x1E);
    if (sectorShift != 9 && sectorShift != 12)
        return false;
    m_sectorSize = 1u << sectorShift;
    // The mini sector shift must be 6, which matches the fixed 64-byte m_miniSectorSize.
    if (le16(m_bytes, 0x20) != 6)
        return false;
    m_miniCutoff = le32(m_bytes, cfb::MiniCutoff);
    if (!loadAllocationTable() || !loadDirectory(le32(m_bytes, cfb::FirstDirectory)))
        return false;

    const std::uint32_t firstMiniFat = le32(m_bytes, cfb::FirstMiniFat);
    // Without a mini table, miniSectorsHeld is 0. A mini stream then fails in walk, unless its
    // size is 0, which gives an empty string.
    if (firstMiniFat < cfb::MaxRegular) {
        const auto miniFatSectors = tableChain(firstMiniFat);
        if (!miniFatSectors)
            return false;
        m_miniFatSectors = *miniFatSectors;
        for (std::uint32_t sector : m_miniFatSectors)
            for (std::uint32_t i = 0; i < m_sectorSize; i += 4)
                m_miniFat.push_back(le32(m_bytes, static_cast<std::size_t>(sectorOffset(sector)) + i));
        // Writers record the mini stream's used bytes; its last sector is whole all the same.
        const Entry& root = m_entries[0];
        // Rounds the root's size up to whole sectors.
        const std::uint64_t count = root.size / m_sectorSize + (root.size % m_sectorSize != 0);
        const auto miniStream = walk(m_fat, root.start, count, sectorsInFile());
        if (!miniStream)
            return false;
        m_miniStreamSectors = *miniStream;
    }

    // The root's children form a tree through their siblings; a repeated entry means a loop.
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<std::uint32_t> pending { m_entries[0].child };
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == cfb::NoStream)
            continue;
        // Id 0 is the root and cannot be its own descendant. An out-of-range or repeated id means
        // a damaged tree.
        if (id >= m_entries.size() || id == 0 || seen[id])
            return false;
        seen[id] = true;
        // Only the root's child and its left and right siblings are followed, never a storage's
        // children, so m_top holds the top level alone.
        m_top.push_back(id);
        pending.push_back(m_entries[id].left);
        pending.push_back(m_entries[id].right);
    }
    return true;
}

std::optional<std::uint32_t> CompoundFile::find(std::string_view name) const
{
    // The first stream in m_top's order that matches is returned, and storages are skipped.
    // Lengths compare UTF-16 units against bytes, so only one-byte characters can match.
    for (std::uint32_t id : m_top) {
        const Entry& entry = m_entries[id];
        if (entry.type == cfb::StreamType && entry.name.size() == name.size()
            && std::equal(name.begin(), name.end(), entry.name.begin(),
                [](char a, char16_t b) { return folded(static_cast<unsigned char>(a)) == folded(b); }))
            return id;
    }
    return std::nullopt;
}

std::optional<std::string> CompoundFile::stream(std::string_view name) const
{
    const auto id = find(name);
    if (!id)
        return std::nullopt;
    const Entry& entry = m_entries[*id];
    // A chain that is too short or loops makes the stream unreadable, so the result is nullopt.
    const auto chain = chainOf(entry);
    if (!chain)
        return std::nullopt;
    return gather(*chain, isMini(entry.size), entry.size);
}

} // namespace word97
