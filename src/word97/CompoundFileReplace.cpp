// Replacing a stream by patching the file: what is not the stream's stays where and as it was.
#include "CompoundFile.h"

#include "CompoundFileFormat.h"
#include "LittleEndian.h"
#include "SectorClaims.h"

#include <algorithm>

namespace word97 {

namespace {

// Rounds up: 1000 bytes in 512-byte units give 1 + 1 = 2 units, and 0 bytes give 0; `unit` must
// not be zero.
std::uint64_t unitsFor(std::uint64_t bytes, std::uint64_t unit)
{
    return bytes / unit + (bytes % unit != 0);
}

// How many more are wanted than are already held, never negative: 5 wanted with 3 held gives 2,
// and 3 wanted with 5 held gives 0.
std::uint64_t beyond(std::uint64_t wanted, std::uint64_t have)
{
    return wanted > have ? wanted - have : 0;
}

} // namespace

// Returns "" when the stream now holds `bytes`, or else a reason with nothing written. Every check
// that can refuse runs before the first byte of the file changes. The stream reuses its old units
// in place where it can, frees the rest, and takes new units at the end of the file or of the mini
// stream. Units no stream uses are left as they were.
std::string CompoundFile::replaceStream(std::string_view name, std::string bytes)
{
    const std::string stream(name);
    const auto id = find(name);
    if (!id)
        return "it has no " + stream + " stream";
    const Entry entry = m_entries[*id];
    const auto old = chainOf(entry);
    if (!old)
        return "the sector chain of its " + stream + " stream is broken";
    // When the content is already the same, nothing is written at all.
    if (gather(*old, isMini(entry.size), entry.size) == bytes)
        return {};
    if (m_miniCutoff != cfb::StandardMiniCutoff)
        return "its mini-stream cut-off is " + std::to_string(m_miniCutoff) + " bytes, not 4096";
    // This walk is also the overlap check; its result is the first mini sector past every claimed
    // one, found before any unit is freed, so units freed below are not reused for this stream.
    const auto miniInUse = claimedMiniEnd();
    if (!miniInUse)
        return "its sector chains overlap";
    const std::string tooLarge
        = "a " + stream + " stream of " + std::to_string(bytes.size()) + " bytes is more than its container can hold";
    // With 512-byte sectors setEntry writes only the low 32 bits of the size, so a longer stream
    // could not be recorded.
    if (m_sectorSize == 512 && bytes.size() > 0xFFFFFFFFu)
        return tooLarge;

    const bool wasMini = isMini(entry.size), nowMini = isMini(bytes.size());
    const std::uint32_t unit = nowMini ? m_miniSectorSize : m_sectorSize;
    const std::uint64_t needed = unitsFor(bytes.size(), unit);
    // Units of the old chain are reused only when the stream stays on the same side of the
    // cut-off. For example, an old chain of 5 units with 3 needed keeps 3 and adds 0, while 8
    // needed keeps 5 and adds 3; moving between mini and regular keeps none.
    const std::size_t kept
        = wasMini == nowMini ? static_cast<std::size_t>(std::min<std::uint64_t>(old->size(), needed)) : 0;
    const std::uint64_t added = needed - kept;
    // New mini sectors follow the last one in use; the mini stream and its table grow to hold them.
    const std::uint32_t perSector = m_sectorSize / 4;
    std::uint64_t miniFrom = 0, miniTo = 0, miniStreamAdded = 0, miniFatAdded = 0;
    // A regular stream needs `added` new sectors; a mini stream needs sectors only to lengthen the
    // mini stream and its table.
    std::uint64_t sectorsAdded = nowMini ? 0 : added;
    if (nowMini && added > 0) {
        // How many mini sectors the root entry's recorded size covers; more than the mini stream's
        // sectors hold means the recorded size cannot be trusted.
        const std::uint64_t miniStreamEnd = unitsFor(m_entries[0].size, m_miniSectorSize);
        if (miniStreamEnd > miniSectorsHeld())
            return "its mini stream is broken";
        // New mini sectors start past both the last claimed one and the recorded end, so neither
        // used nor recorded space is overwritten.
        miniFrom = std::max(*miniInUse, miniStreamEnd);
        miniTo = miniFrom + added;
        // The root entry's size is miniTo mini sectors long, which with 512-byte sectors must fit
        // in 32 bits.
        if (miniTo > cfb::MaxRegular || (m_sectorSize == 512 && miniTo * m_miniSectorSize > 0xFFFFFFFFu))
            return tooLarge;
        // For example, with 64-byte mini sectors and 512-byte sectors, miniTo 20 needs 1280 bytes,
        // which is 3 sectors. A mini stream of 2 sectors then needs 1 more, and 20 table entries
        // at 128 per sector fit in a mini FAT of 1 sector.
        miniStreamAdded = beyond(unitsFor(miniTo * m_miniSectorSize, m_sectorSize), m_miniStreamSectors.size());
        miniFatAdded = beyond(unitsFor(miniTo, perSector), m_miniFatSectors.size());
        sectorsAdded = miniStreamAdded + miniFatAdded;
    }
    // The sectors added may in turn need new FAT and DIFAT sectors to list them; nullopt means the
    // sector numbers would run out.
    const auto growth = growthFor(sectorsAdded);
    if (!growth)
        return tooLarge;

    // Nothing below fails but memory, so take that first.
    reserve(sectorsAdded, *growth, miniStreamAdded, miniFatAdded);
    // The kept prefix of the old chain is rewritten in place below.
    std::vector<std::uint32_t> chain(old->begin(), old->begin() + static_cast<std::ptrdiff_t>(kept));
    chain.reserve(static_cast<std::size_t>(needed));

    // From here on the file changes. The units past `kept` are freed in the table of the old side;
    // a stream that crosses the cut-off frees its whole old chain.
    release(*old, kept, wasMini);
    // For a mini stream these sectors go to growMiniStream, first those for the mini stream and
    // then those for its table; otherwise they become the stream's new units.
    const auto fresh = appendSectors(static_cast<std::uint32_t>(sectorsAdded), *growth);
    if (nowMini && added > 0) {
        growMiniStream(fresh, static_cast<std::size_t>(miniStreamAdded), miniTo);
        // The new mini sectors are numbered one after another from miniFrom.
        for (std::uint64_t n = miniFrom; n < miniTo; ++n)
            chain.push_back(static_cast<std::uint32_t>(n));
    } else {
        chain.insert(chain.end(), fresh.begin(), fresh.end());
    }
    // Rewrites the entry of the last kept unit so it leads to the first new one, and ends the
    // chain; an empty chain links nothing.
    link(chain, kept, nowMini);
    // The last unit takes a shorter piece of `bytes`, which writeUnit fills out with zeros.
    for (std::size_t i = 0; i < chain.size(); ++i)
        writeUnit(nowMini ? miniOffset(chain[i]) : sectorOffset(chain[i]), unit,
            std::string_view(bytes).substr(i * unit, unit));
    // An empty stream records the end-of-chain mark as its start.
    setEntry(*id, chain.empty() ? cfb::EndOfChain : chain[0], bytes.size());
    return {};
}

// Reserves room for the file grown by every sector to be appended, FAT and DIFAT sectors included,
// and for the table entries those sectors bring. sectorOffset(sectorsInFile()) is where the first
// appended sector will begin.
void CompoundFile::reserve(
    std::uint64_t sectors, Growth growth, std::uint64_t miniStreamSectors, std::uint64_t miniFatSectors)
{
    const std::size_t perSector = m_sectorSize / 4;
    m_bytes.reserve(static_cast<std::size_t>(sectorOffset(static_cast<std::uint32_t>(sectorsInFile()))
        + (sectors + growth.fatSectors + growth.difatSectors) * m_sectorSize));
    m_fat.reserve(m_fat.size() + growth.fatSectors * perSector);
    m_fatSectors.reserve(m_fatSectors.size() + growth.fatSectors);
    m_difatSectors.reserve(m_difatSectors.size() + growth.difatSectors);
    m_miniFat.reserve(m_miniFat.size() + static_cast<std::size_t>(miniFatSectors) * perSector);
    m_miniFatSectors.reserve(m_miniFatSectors.size() + static_cast<std::size_t>(miniFatSectors));
    m_miniStreamSectors.reserve(m_miniStreamSectors.size() + static_cast<std::size_t>(miniStreamSectors));
}

// Frees the units of a chain from `from` on, zero-filled so that nothing of the old bytes stays.
void CompoundFile::release(const std::vector<std::uint32_t>& chain, std::size_t from, bool mini)
{
    for (std::size_t i = from; i < chain.size(); ++i) {
        if (mini) {
            // An empty view makes writeUnit write zeros over the whole unit.
            writeUnit(miniOffset(chain[i]), m_miniSectorSize, {});
            setMiniFat(chain[i], cfb::FreeSector);
        } else {
            writeUnit(sectorOffset(chain[i]), m_sectorSize, {});
            setFat(chain[i], cfb::FreeSector);
        }
    }
}

// Extends the mini stream with the first `streamSectors` of the appended sectors and its table
// with the rest, so that it holds `miniSectors` mini sectors; the root entry records the new size.
void CompoundFile::growMiniStream(
    const std::vector<std::uint32_t>& appended, std::size_t streamSectors, std::uint64_t miniSectors)
{
    const std::size_t streamFrom = m_miniStreamSectors.size();
    m_miniStreamSectors.insert(
        m_miniStreamSectors.end(), appended.begin(), appended.begin() + static_cast<std::ptrdiff_t>(streamSectors));
    // From streamFrom on, link also rewrites the former last mini stream sector so that it leads
    // to the first new one.
    if (streamSectors > 0)
        link(m_miniStreamSectors, streamFrom, false);
    const std::size_t tableFrom = m_miniFatSectors.size();
    for (std::size_t i = streamSectors; i < appended.size(); ++i) {
        // A new table sector is filled with all-ones entries, which the compound file format reads
        // as free, matching the FreeSector entries added to m_miniFat.
        m_bytes.replace(static_cast<std::size_t>(sectorOffset(appended[i])), m_sectorSize, m_sectorSize, '\xFF');
        m_miniFatSectors.push_back(appended[i]);
        m_miniFat.resize(m_miniFat.size() + m_sectorSize / 4, cfb::FreeSector);
    }
    if (m_miniFatSectors.size() > tableFrom) {
        link(m_miniFatSectors, tableFrom, false);
        // The header takes the first mini FAT sector only when the table had none, but its sector
        // count changes with every growth.
        if (tableFrom == 0)
            putLe32(m_bytes, cfb::FirstMiniFat, m_miniFatSectors[0]);
        putLe32(m_bytes, cfb::MiniFatCount, static_cast<std::uint32_t>(m_miniFatSectors.size()));
    }
    const std::uint64_t size = miniSectors * m_miniSectorSize;
    // The root entry's size only grows here; when it already covers miniSectors it stays as it
    // was.
    if (size > m_entries[0].size)
        setEntry(0, m_miniStreamSectors.empty() ? cfb::EndOfChain : m_miniStreamSectors[0], size);
}

// One past the last mini sector a stream uses, or nullopt when two chains of the file share a
// sector (or a chain comes back on itself).
std::optional<std::uint64_t> CompoundFile::claimedMiniEnd() const
{
    // Every structure of the file claims its sectors first, so any stream chain that runs into one
    // of them fails its claim.
    SectorClaims sectors(sectorsInFile());
    for (const auto* structure :
        { &m_fatSectors, &m_difatSectors, &m_directorySectors, &m_miniFatSectors, &m_miniStreamSectors })
        if (!sectors.claim(*structure))
            return std::nullopt;
    SectorClaims miniSectors(miniSectorsHeld());
    // Every stream of the tree, inside storages too.
    std::vector<bool> seen(m_entries.size(), false);
    // The walk starts at the root's child. `seen` keeps a looping tree from being walked forever,
    // and ids beyond the table end a branch.
    seen[0] = true;
    std::vector<std::uint32_t> pending { m_entries[0].child };
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id >= m_entries.size() || seen[id])
            continue;
        seen[id] = true;
        const Entry& entry = m_entries[id];
        pending.push_back(entry.left);
        pending.push_back(entry.right);
        if (entry.type == cfb::StorageType)
            pending.push_back(entry.child);
        if (entry.type != cfb::StreamType)
            continue;
        // Streams below the cut-off claim units of the mini FAT, the others units of the FAT, each
        // as many as its size needs.
        const bool claimed = isMini(entry.size)
            ? miniSectors.claimChain(m_miniFat, entry.start, unitsFor(entry.size, m_miniSectorSize))
            : sectors.claimChain(m_fat, entry.start, unitsFor(entry.size, m_sectorSize));
        if (!claimed)
            return std::nullopt;
    }
    return miniSectors.end();
}

// The allocation table sectors (and the sectors listing them) that appending `sectors` sectors
// needs; nullopt when the file would outgrow its sector numbers.
std::optional<CompoundFile::Growth> CompoundFile::growthFor(std::uint64_t sectors) const
{
    if (sectors == 0)
        return Growth {};
    const std::uint64_t perSector = m_sectorSize / 4;
    std::uint64_t fat = 0, difat = 0;
    for (;;) {
        const std::uint64_t total = sectorsInFile() + sectors + fat + difat;
        if (total > cfb::MaxRegular)
            return std::nullopt;
        const std::uint64_t fatNeeded = beyond(unitsFor(total, perSector), m_fatSectors.size());
        const std::uint64_t listed = m_fatSectors.size() + fatNeeded;
        // Beyond the header's slots, each DIFAT sector lists perSector - 1 FAT sectors, its last
        // slot leading on.
        const std::uint64_t difatNeeded = listed > cfb::HeaderFatSlots
            ? beyond(unitsFor(listed - cfb::HeaderFatSlots, perSector - 1), m_difatSectors.size())
            : 0;
        if (fatNeeded == fat && difatNeeded == difat)
            break;
        fat = fatNeeded;
        difat = difatNeeded;
    }
    return Growth { static_cast<std::uint32_t>(fat), static_cast<std::uint32_t>(difat) };
}

// Appends `count` zero-filled sectors at the end of the file, then the FAT and DIFAT sectors of
// `growth`; returns the new sectors, whose allocation entries the caller sets.
std::vector<std::uint32_t> CompoundFile::appendSectors(std::uint32_t count, Growth growth)
{
    // DIFAT growth comes only with FAT growth, so this alone decides that nothing is appended.
    if (count == 0 && growth.fatSectors == 0)
        return {};
    const auto first = static_cast<std::uint32_t>(sectorsInFile());
    const std::uint32_t fatFirst = first + count, difatFirst = fatFirst + growth.fatSectors;
    const std::uint32_t end = difatFirst + growth.difatSectors;
    // Data sectors are filled with zeros and table sectors with 0xFF bytes, which read as free
    // entries.
    m_bytes.resize(static_cast<std::size_t>(sectorOffset(fatFirst)), '\0');
    m_bytes.resize(static_cast<std::size_t>(sectorOffset(end)), '\xFF');

    // DIFAT sectors are set up before the FAT sectors are listed, since listFatSector may write
    // into them. They chain through their last slot: the first new one is named in the header when
    // there was none before, or else in the last slot of the former last DIFAT sector.
    for (std::uint32_t sector = difatFirst; sector < end; ++sector) {
        const std::size_t nextAt = static_cast<std::size_t>(sectorOffset(sector)) + m_sectorSize - 4;
        putLe32(m_bytes, nextAt, sector + 1 < end ? sector + 1 : cfb::EndOfChain);
        if (m_difatSectors.empty())
            putLe32(m_bytes, cfb::FirstDifat, sector);
        else if (sector == difatFirst)
            putLe32(m_bytes, static_cast<std::size_t>(sectorOffset(m_difatSectors.back())) + m_sectorSize - 4, sector);
        m_difatSectors.push_back(sector);
    }
    if (growth.difatSectors > 0)
        putLe32(m_bytes, cfb::DifatCount, static_cast<std::uint32_t>(m_difatSectors.size()));
    for (std::uint32_t sector = fatFirst; sector < difatFirst; ++sector) {
        listFatSector(static_cast<std::uint32_t>(m_fatSectors.size()), sector);
        m_fatSectors.push_back(sector);
        m_fat.resize(m_fat.size() + m_sectorSize / 4, cfb::FreeSector);
    }
    if (growth.fatSectors > 0)
        putLe32(m_bytes, cfb::FatCount, static_cast<std::uint32_t>(m_fatSectors.size()));
    // Runs after the new FAT sectors are added, since the entries of the new sectors may lie in
    // them; the entries of the data sectors are left to the caller.
    for (std::uint32_t sector = fatFirst; sector < end; ++sector)
        setFat(sector, sector < difatFirst ? cfb::FatSector : cfb::DifatSector);

    std::vector<std::uint32_t> sectors(count);
    for (std::uint32_t i = 0; i < count; ++i)
        sectors[i] = first + i;
    return sectors;
}

// The header lists the first 109 FAT sectors, each DIFAT sector the next ones but for its last
// slot, which leads to the next DIFAT sector.
void CompoundFile::listFatSector(std::uint32_t position, std::uint32_t sector)
{
    // For example, with 512-byte sectors (127 slots per DIFAT sector), position 109 goes to slot 0
    // of the first DIFAT sector and position 236 to slot 0 of the second.
    if (position < cfb::HeaderFatSlots) {
        putLe32(m_bytes, cfb::HeaderFatList + 4 * std::size_t { position }, sector);
        return;
    }
    const std::uint32_t slot = position - static_cast<std::uint32_t>(cfb::HeaderFatSlots);
    const std::uint32_t perDifat = m_sectorSize / 4 - 1;
    const std::uint64_t at = sectorOffset(m_difatSectors[slot / perDifat]) + 4 * std::uint64_t { slot % perDifat };
    putLe32(m_bytes, static_cast<std::size_t>(at), sector);
}

// Keeps the FAT in memory and in the file's bytes the same. For example, with 128 entries per
// sector, sector 300 lies in the third FAT sector at entry 44, which is 176 bytes in.
void CompoundFile::setFat(std::uint32_t sector, std::uint32_t value)
{
    const std::uint32_t perSector = m_sectorSize / 4;
    m_fat[sector] = value;
    putLe32(m_bytes,
        static_cast<std::size_t>(sectorOffset(m_fatSectors[sector / perSector]) + 4 * (sector % perSector)), value);
}

// Like setFat, but for the mini FAT and its sectors.
void CompoundFile::setMiniFat(std::uint32_t miniSector, std::uint32_t value)
{
    const std::uint32_t perSector = m_sectorSize / 4;
    m_miniFat[miniSector] = value;
    putLe32(m_bytes,
        static_cast<std::size_t>(sectorOffset(m_miniFatSectors[miniSector / perSector]) + 4 * (miniSector % perSector)),
        value);
}

// Writes a whole sector or mini sector: `data`, then zeros. A short last sector of the file is
// completed first.
void CompoundFile::writeUnit(std::uint64_t at, std::uint32_t unit, std::string_view data)
{
    const auto from = static_cast<std::size_t>(at);
    // `data` must not be longer than `unit`; the zeros after it wipe whatever the unit held
    // before.
    if (m_bytes.size() < from + unit)
        m_bytes.resize(from + unit, '\0');
    std::copy(data.begin(), data.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(from));
    std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(from + data.size()),
        m_bytes.begin() + static_cast<std::ptrdiff_t>(from + unit), '\0');
}

// Keeps the directory entry in memory and its bytes in the file the same.
void CompoundFile::setEntry(std::uint32_t id, std::uint32_t start, std::uint64_t size)
{
    Entry& entry = m_entries[id];
    entry.start = start;
    entry.size = size;
    const auto at = static_cast<std::size_t>(entryOffset(id));
    putLe32(m_bytes, at + cfb::EntryStart, start);
    putLe32(m_bytes, at + cfb::EntrySizeLow, static_cast<std::uint32_t>(size));
    // With 512-byte sectors the high half of the size is never written, which is why replaceStream
    // refuses sizes above 32 bits for them.
    if (m_sectorSize != 512)
        putLe32(m_bytes, at + cfb::EntrySizeHigh, static_cast<std::uint32_t>(size >> 32));
}

// Sets the allocation entries of a chain from the one before `from` (whose successor changes) on.
void CompoundFile::link(const std::vector<std::uint32_t>& chain, std::size_t from, bool mini)
{
    // For example, for chain [7, 9, 12] and `from` 2, the entry of 9 is set to 12 and the entry of
    // 12 to the end-of-chain mark.
    for (std::size_t i = from == 0 ? 0 : from - 1; i < chain.size(); ++i) {
        const std::uint32_t next = i + 1 < chain.size() ? chain[i + 1] : cfb::EndOfChain;
        if (mini)
            setMiniFat(chain[i], next);
        else
            setFat(chain[i], next);
    }
}

} // namespace word97
