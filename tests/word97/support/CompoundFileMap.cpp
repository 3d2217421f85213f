/*
 * Reads a compound file independently of the reader under test and records who holds every sector
 * and mini sector. The constructor collects the FAT sector numbers from the header and the DIFAT
 * chain, loads the FAT, follows the directory chain and decodes its 128-byte entries, loads the
 * mini FAT and the root's mini stream chain, then walks the directory tree from the root's child.
 * Every table and stream claims its sectors through hold or m_miniHolders, so a sector claimed
 * twice, a looping chain or a broken tree throws std::runtime_error. The offset, chain and
 * contents helpers afterwards read through the tables the constructor built.
 */
#include "CompoundFileMap.h"

#include <limits>
#include <stdexcept>

namespace {

// Link values from MaxRegular upward are markers, not sector numbers; a mini sector is 64 bytes.
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE, MaxRegular = 0xFFFFFFFA, Mini = 64;
// Passed as a count, this tells follow to stop at the end-of-chain marker instead of after a fixed
// number of units.
constexpr std::uint64_t ToTheEnd = std::numeric_limits<std::uint64_t>::max();

// Rounds up: 4196 bytes in 512-byte units is 9.
std::uint64_t unitsFor(std::uint64_t bytes, std::uint64_t unit)
{
    return (bytes + unit - 1) / unit;
}

} // namespace

CompoundFileMap::CompoundFileMap(const std::string& bytes)
    : m_bytes(bytes)
{
    // A full 512-byte header and the signature are required.
    if (bytes.size() < 512 || bytes.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0)
        throw std::runtime_error("not a compound file");
    // The shift is the high half of the word at 0x1C, that is the 16-bit value at 0x1E; a shift of
    // 9 gives 512-byte sectors.
    m_sectorSize = 1u << (u32(0x1C) >> 16);
    const std::uint32_t perSector = m_sectorSize / 4;
    // One holder for each sector after the header, with a partial last sector counted: 5632 bytes
    // gives (5632 − 512) / 512 = 10.
    m_holders.resize(bytes.size() <= m_sectorSize ? 0 : unitsFor(bytes.size() - m_sectorSize, m_sectorSize));

    const std::uint32_t fatCount = u32(0x2C);
    std::vector<std::uint32_t> fatSectors, difatSectors;
    // The header lists up to 109 FAT sectors starting at 0x4C.
    for (std::uint32_t i = 0; i < 109 && i < fatCount; ++i)
        fatSectors.push_back(u32(0x4C + 4 * i));
    std::uint32_t difat = u32(0x44);
    // The word at 0x48 counts the DIFAT sectors and the word at 0x44 gives the first; each holds
    // perSector − 1 FAT sector numbers, and its last slot links to the next DIFAT sector.
    for (std::uint32_t d = 0; d < u32(0x48); ++d) {
        difatSectors.push_back(difat);
        for (std::uint32_t slot = 0; slot + 1 < perSector && fatSectors.size() < fatCount; ++slot)
            fatSectors.push_back(u32(sectorOffset(difat) + 4 * slot));
        difat = u32(sectorOffset(difat) + m_sectorSize - 4);
    }
    // The header's FAT sector count must be met exactly.
    if (fatSectors.size() != fatCount)
        throw std::runtime_error("the DIFAT lists too few FAT sectors");
    for (std::uint32_t sector : fatSectors)
        for (std::uint32_t i = 0; i < perSector; ++i)
            m_fat.push_back(u32(sectorOffset(sector) + 4 * i));
    hold(fatSectors, Role::Fat);
    hold(difatSectors, Role::Difat);
    // The FAT must mark its own sectors with 0xFFFFFFFD and the DIFAT's with 0xFFFFFFFC.
    for (const auto& [sectors, mark] :
        { std::pair { &fatSectors, 0xFFFFFFFDu }, std::pair { &difatSectors, 0xFFFFFFFCu } })
        for (std::uint32_t sector : *sectors)
            if (m_fat.at(sector) != mark)
                throw std::runtime_error("sector " + std::to_string(sector) + " of the tables is not marked as such");

    // The directory runs until end-of-chain; each 512-byte sector holds four 128-byte entries.
    m_directory = follow(m_fat, u32(0x30), ToTheEnd);
    hold(m_directory, Role::Directory);
    for (std::uint32_t id = 0; id < m_directory.size() * m_sectorSize / 128; ++id) {
        const std::uint64_t at = entryOffset(id);
        Entry entry;
        // The word at offset 64 of an entry holds the name's byte length (terminator included) in
        // its low half and the type byte above it; the condition c + 2 < nameBytes drops the
        // terminator, and units outside ASCII become '?'.
        const std::uint32_t nameBytes = u32(at + 64) & 0xFFFF;
        for (std::uint32_t c = 0; c + 2 < nameBytes && c < 64; c += 2) {
            const auto unit = static_cast<std::uint16_t>(u32(at + c) & 0xFFFF);
            entry.name += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        entry.type = static_cast<std::uint8_t>(u32(at + 64) >> 16 & 0xFF);
        entry.left = u32(at + 68);
        entry.right = u32(at + 72);
        entry.child = u32(at + 76);
        entry.start = u32(at + 116);
        // Only 4096-byte sectors use the high 32 bits of the size; with 512-byte sectors those
        // bits are ignored.
        entry.size = u32(at + 120) | (m_sectorSize == 512 ? 0 : std::uint64_t { u32(at + 124) } << 32);
        m_entries.push_back(entry);
    }
    // Entry 0 must be the root, of type 5.
    if (m_entries.empty() || m_entries[0].type != 5)
        throw std::runtime_error("no root entry");

    // A mini FAT start from MaxRegular upward means the file has no mini FAT.
    if (u32(0x3C) < MaxRegular) {
        const auto miniFatSectors = follow(m_fat, u32(0x3C), ToTheEnd);
        hold(miniFatSectors, Role::MiniFat);
        for (std::uint32_t sector : miniFatSectors)
            for (std::uint32_t i = 0; i < perSector; ++i)
                m_miniFat.push_back(u32(sectorOffset(sector) + 4 * i));
    }
    // The mini stream is the root's chain, cut to the root's size in regular sectors; each regular
    // sector holds sectorSize / 64 mini sectors.
    m_miniStream = follow(m_fat, m_entries[0].start, unitsFor(m_entries[0].size, m_sectorSize));
    hold(m_miniStream, Role::MiniStream);
    m_miniHolders.resize(m_miniStream.size() * (m_sectorSize / Mini));

    // A stack of (entry, directly under root) pairs: siblings inherit the flag and a storage's
    // children get false. The seen check turns a cycle, or an entry reached twice, into an error,
    // and 0xFFFFFFFF stands for no entry.
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<std::pair<std::uint32_t, bool>> pending { { m_entries[0].child, true } };
    while (!pending.empty()) {
        const auto [id, top] = pending.back();
        pending.pop_back();
        if (id == 0xFFFFFFFF)
            continue;
        if (id >= m_entries.size() || seen[id])
            throw std::runtime_error("the directory tree is broken");
        seen[id] = true;
        Entry& entry = m_entries[id];
        entry.top = top;
        pending.insert(pending.end(), { { entry.left, top }, { entry.right, top } });
        if (entry.type == 1)
            pending.emplace_back(entry.child, false);
        // Only streams (type 2) are listed and claim space: large ones through hold, small ones
        // mini sector by mini sector, with any mini sector claimed twice refused.
        if (entry.type != 2)
            continue;
        m_streams.push_back(id);
        if (!isMini(id)) {
            hold(chainOf(id), Role::Stream, id);
            continue;
        }
        for (std::uint32_t unit : chainOf(id)) {
            if (m_miniHolders.at(unit))
                throw std::runtime_error("a mini sector is held twice");
            m_miniHolders[unit] = id;
        }
    }
}

std::uint32_t CompoundFileMap::u32(std::uint64_t at) const
{
    std::uint32_t value = 0;
    // Assembles the four bytes little-endian, from the highest byte down; string::at throws
    // std::out_of_range past the end of the file.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(m_bytes.at(static_cast<std::size_t>(at) + i));
    return value;
}

std::vector<std::uint32_t> CompoundFileMap::follow(
    const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count) const
{
    std::vector<std::uint32_t> units;
    // A fixed count stops after that many units even without an end marker; ToTheEnd stops at
    // EndOfChain. More units than the table has entries means the chain loops, and table.at throws
    // on a link past the table.
    for (std::uint32_t unit = start; units.size() < count && !(count == ToTheEnd && unit == EndOfChain);
         unit = table.at(unit)) {
        if (units.size() > table.size())
            throw std::runtime_error("a chain loops");
        units.push_back(unit);
    }
    return units;
}

void CompoundFileMap::hold(const std::vector<std::uint32_t>& sectors, Role role, std::uint32_t entry)
{
    for (std::uint32_t sector : sectors) {
        // Every sector may have only one holder; for a stream, the entry is recorded too.
        if (m_holders.at(sector).role != Role::Free)
            throw std::runtime_error("sector " + std::to_string(sector) + " is held twice");
        m_holders[sector] = { role, entry };
    }
}

std::uint64_t CompoundFileMap::miniSectorsInUse() const
{
    // The root's size rounded up to 64-byte units.
    return unitsFor(m_entries[0].size, Mini);
}

std::uint64_t CompoundFileMap::miniOffset(std::uint32_t miniSector) const
{
    // Mini sector 9 with 512-byte sectors lies at byte 576 of the mini stream, which is its
    // chain's sector 1 plus 64.
    const std::uint64_t at = std::uint64_t { miniSector } * Mini;
    return sectorOffset(m_miniStream.at(static_cast<std::size_t>(at / m_sectorSize))) + at % m_sectorSize;
}

std::uint64_t CompoundFileMap::entryOffset(std::uint32_t entry) const
{
    // Entry 5 lies at byte 640 of the directory, which is its chain's sector 1 plus 128.
    const std::uint64_t at = std::uint64_t { entry } * 128;
    return sectorOffset(m_directory.at(static_cast<std::size_t>(at / m_sectorSize))) + at % m_sectorSize;
}

std::uint32_t CompoundFileMap::topStream(const std::string& name) const
{
    // Returns the first stream directly under the root whose name matches exactly, case included.
    for (std::uint32_t id : m_streams)
        if (m_entries[id].top && m_entries[id].name == name)
            return id;
    throw std::runtime_error("no stream " + name + " under the root");
}

std::vector<std::uint32_t> CompoundFileMap::chainOf(std::uint32_t entry) const
{
    const Entry& e = m_entries.at(entry);
    // A stream under 4096 bytes is read through the mini FAT in 64-byte units, any other through
    // the FAT; an empty stream counts as mini and has zero units.
    return isMini(entry) ? follow(m_miniFat, e.start, unitsFor(e.size, Mini))
                         : follow(m_fat, e.start, unitsFor(e.size, m_sectorSize));
}

std::string CompoundFileMap::contents(std::uint32_t entry) const
{
    const bool mini = isMini(entry);
    const std::uint32_t unit = mini ? Mini : m_sectorSize;
    std::string out;
    for (std::uint32_t u : chainOf(entry)) {
        const auto at = static_cast<std::size_t>(mini ? miniOffset(u) : sectorOffset(u));
        const std::size_t from = out.size();
        out += m_bytes.substr(at, unit);
        // substr returns fewer bytes at the end of the file, and the resize pads them with zeros.
        out.resize(from + unit); // a short last sector of the file reads as zeros
    }
    // The result is cut to the entry's recorded size.
    out.resize(static_cast<std::size_t>(m_entries.at(entry).size));
    return out;
}
