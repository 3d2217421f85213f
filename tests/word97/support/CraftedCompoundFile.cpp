/*
 * Builds small compound files for tests from a list of entries. layOut gives every table and
 * stream consecutive sectors in a fixed order and repeats the FAT and DIFAT sizing until both stop
 * changing; build then writes the header, the DIFAT, the FAT, the mini FAT, the data and the
 * directory, chaining each storage's children through right siblings. Streams under 4096 bytes go
 * into the mini stream, while storages and empty streams take no sectors. firstSectorOf repeats
 * the default layout so tests can damage a given stream's chain, and sectionTable and
 * wordMainStream make minimal Word streams whose table lengths agree.
 */
#include "CraftedCompoundFile.h"

namespace {

// Cutoff is the stream size from which data leaves the mini stream; the header holds 109 FAT
// sector numbers.
constexpr std::uint32_t Mini = 64, Cutoff = 4096, HeaderSlots = 109;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE, FatSector = 0xFFFFFFFD, DifatSector = 0xFFFFFFFC, Free = 0xFFFFFFFF,
                        NoStream = 0xFFFFFFFF;

void put16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Rounds up, and zero bytes need zero sectors.
std::uint32_t sectorsFor(std::size_t bytes, std::uint32_t size)
{
    return static_cast<std::uint32_t>((bytes + size - 1) / size);
}

// An empty stream is neither mini nor regular, so it gets no sectors and its start is written as
// EndOfChain.
bool isMini(const CraftedCompoundFile::Entry& entry)
{
    return !entry.storage && !entry.data.empty() && entry.data.size() < Cutoff;
}

bool isRegular(const CraftedCompoundFile::Entry& entry)
{
    return !entry.storage && entry.data.size() >= Cutoff;
}

// Sectors in order: allocation table, its DIFAT sectors, directory, mini table, mini stream, streams.
struct Layout {
    // The defaults are for 512-byte sectors; perSector is the number of 4-byte table entries in a
    // sector.
    std::uint32_t sector = 512, perSector = 128;
    std::uint32_t fatSectors = 0, difatSectors = 0;
    std::uint32_t directoryStart = 0, directorySectors = 0;
    std::uint32_t miniFatStart = 0, miniFatSectors = 0;
    std::uint32_t miniStreamStart = 0, miniStreamSectors = 0, miniUsed = 0;
    std::vector<std::uint32_t> start; // per entry: first (mini) sector
    std::uint32_t sectors = 0; // in the file
};

Layout layOut(const std::vector<CraftedCompoundFile::Entry>& entries, const CraftedCompoundFile::Options& options)
{
    Layout layout;
    layout.sector = 1u << options.sectorShift;
    layout.perSector = layout.sector / 4;
    // The +1 is for the root: two entries need 384 bytes, which fits in one 512-byte sector.
    layout.directorySectors = sectorsFor((entries.size() + 1) * 128, layout.sector);
    std::uint32_t regular = 0;
    for (const auto& entry : entries) {
        // For a mini entry, start is a mini sector index; for a regular one it is an index
        // relative to the first stream sector, shifted further down.
        layout.start.push_back(isMini(entry) ? layout.miniUsed : regular);
        if (isMini(entry))
            layout.miniUsed += sectorsFor(entry.data.size(), Mini);
        if (isRegular(entry))
            regular += sectorsFor(entry.data.size(), layout.sector);
    }
    layout.miniFatSectors = sectorsFor(layout.miniUsed, layout.perSector);
    layout.miniStreamSectors = sectorsFor(static_cast<std::size_t>(layout.miniUsed) * Mini, layout.sector);
    const std::uint32_t body = layout.directorySectors + layout.miniFatSectors + layout.miniStreamSectors + regular;
    // The FAT must also cover its own sectors and the DIFAT's, so sizing repeats until stable;
    // with 12 body sectors the first pass gives one FAT sector, and ceil(13 / 128) is still one.
    // DIFAT sectors are needed only beyond 109 FAT sectors, each holding perSector − 1 numbers.
    for (;;) {
        const std::uint32_t fat = sectorsFor(body + layout.fatSectors + layout.difatSectors, layout.perSector);
        const std::uint32_t difat = fat > HeaderSlots ? sectorsFor(fat - HeaderSlots, layout.perSector - 1) : 0;
        if (fat == layout.fatSectors && difat == layout.difatSectors)
            break;
        layout.fatSectors = fat;
        layout.difatSectors = difat;
    }
    layout.directoryStart = layout.fatSectors + layout.difatSectors;
    layout.miniFatStart = layout.directoryStart + layout.directorySectors;
    layout.miniStreamStart = layout.miniFatStart + layout.miniFatSectors;
    const std::uint32_t streamsStart = layout.miniStreamStart + layout.miniStreamSectors;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (isRegular(entries[i]))
            layout.start[i] += streamsStart;
    // With fullTable the file gets a sector for every FAT entry; otherwise it ends after the last
    // stream.
    layout.sectors = options.fullTable ? layout.fatSectors * layout.perSector : streamsStart + regular;
    return layout;
}

} // namespace

std::uint32_t CraftedCompoundFile::firstSectorOf(const std::vector<Entry>& entries, std::size_t index)
{
    return layOut(entries, Options {}).start.at(index);
}

std::string CraftedCompoundFile::build(const std::vector<Entry>& entries)
{
    return build(entries, Options {});
}

std::string CraftedCompoundFile::build(const std::vector<Entry>& entries, const Options& options)
{
    const Layout layout = layOut(entries, options);
    const std::uint32_t sector = layout.sector;
    // Sector n starts at (n + 1) × sector because the header fills the first slot.
    const auto at = [&](std::uint32_t n) { return static_cast<std::size_t>(n + 1) * sector; };
    std::string file(at(layout.sectors), '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    // Minor version 0x3E, major version 3 for 512-byte sectors and 4 otherwise, byte order 0xFFFE,
    // the sector shift, and a mini shift of 6 for 64-byte mini sectors.
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, options.sectorShift == 9 ? 3 : 4);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, static_cast<std::uint16_t>(options.sectorShift));
    put16(file, 0x20, 6);
    // The directory sector count is written only for 4096-byte sectors; 512-byte files write 0.
    put32(file, 0x28, options.sectorShift == 9 ? 0 : layout.directorySectors);
    put32(file, 0x2C, layout.fatSectors);
    put32(file, 0x30, layout.directoryStart);
    put32(file, 0x38, Cutoff);
    put32(file, 0x3C, layout.miniFatSectors ? layout.miniFatStart : EndOfChain);
    put32(file, 0x40, layout.miniFatSectors);
    // The first DIFAT sector follows directly after the FAT sectors.
    put32(file, 0x44, layout.difatSectors ? layout.fatSectors : EndOfChain);
    put32(file, 0x48, layout.difatSectors);
    // The FAT occupies sectors 0 to fatSectors − 1, so header slot i lists sector i and the
    // remaining slots are free.
    for (std::uint32_t i = 0; i < HeaderSlots; ++i)
        put32(file, 0x4C + 4 * i, i < layout.fatSectors ? i : Free);
    for (std::uint32_t d = 0; d < layout.difatSectors; ++d) {
        const std::uint32_t here = layout.fatSectors + d;
        for (std::uint32_t slot = 0; slot + 1 < layout.perSector; ++slot) {
            // DIFAT sector d continues the list after the header's 109 numbers; its last slot
            // links to the next DIFAT sector or ends the chain.
            const std::uint32_t listed = HeaderSlots + d * (layout.perSector - 1) + slot;
            put32(file, at(here) + 4 * slot, listed < layout.fatSectors ? listed : Free);
        }
        put32(file, at(here) + sector - 4, d + 1 < layout.difatSectors ? here + 1 : EndOfChain);
    }

    std::vector<std::uint32_t> fat(static_cast<std::size_t>(layout.fatSectors) * layout.perSector, Free);
    // Links count consecutive units, each to the next and the last to EndOfChain; a count of 0
    // writes nothing.
    const auto chain = [&](std::vector<std::uint32_t>& table, std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i)
            table[first + i] = i + 1 == count ? EndOfChain : first + i + 1;
    };
    // These marks are what CompoundFileMap checks the FAT and DIFAT sectors against.
    for (std::uint32_t i = 0; i < layout.fatSectors; ++i)
        fat[i] = FatSector;
    for (std::uint32_t d = 0; d < layout.difatSectors; ++d)
        fat[layout.fatSectors + d] = DifatSector;
    chain(fat, layout.directoryStart, layout.directorySectors);
    chain(fat, layout.miniFatStart, layout.miniFatSectors);
    chain(fat, layout.miniStreamStart, layout.miniStreamSectors);
    std::vector<std::uint32_t> miniFat(static_cast<std::size_t>(layout.miniFatSectors) * layout.perSector, Free);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (isMini(entry)) {
            chain(miniFat, layout.start[i], sectorsFor(entry.data.size(), Mini));
            file.replace(at(layout.miniStreamStart) + layout.start[i] * Mini, entry.data.size(), entry.data);
        } else if (isRegular(entry)) {
            chain(fat, layout.start[i], sectorsFor(entry.data.size(), sector));
            file.replace(at(layout.start[i]), entry.data.size(), entry.data);
        }
    }
    // Because the FAT sectors are consecutive from sector 0, the whole table is written as one run
    // starting at the first sector.
    for (std::uint32_t i = 0; i < fat.size(); ++i)
        put32(file, at(0) + 4 * i, fat[i]);
    for (std::uint32_t i = 0; i < miniFat.size(); ++i)
        put32(file, at(layout.miniFatStart) + 4 * i, miniFat[i]);

    // Directory: the root first, then the entries; each storage's children linked through their
    // right siblings.
    const auto writeEntry
        = [&](std::size_t id, const std::u16string& name, std::uint8_t type, std::uint32_t start, std::uint32_t size) {
              // 128-byte entries with UTF-16 names; the length counts the terminator, and the
              // sibling and child links start out as none.
              const std::size_t e = at(layout.directoryStart) + id * 128;
              for (std::size_t c = 0; c < name.size(); ++c)
                  put16(file, e + 2 * c, name[c]);
              put16(file, e + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
              file[e + 66] = static_cast<char>(type);
              file[e + 67] = 1;
              put32(file, e + 68, NoStream);
              put32(file, e + 72, NoStream);
              put32(file, e + 76, NoStream);
              put32(file, e + 116, start);
              put32(file, e + 120, size);
          };
    // The root's chain is the mini stream and its size is the mini sector space in use.
    writeEntry(
        0, u"Root Entry", 5, layout.miniStreamSectors ? layout.miniStreamStart : EndOfChain, layout.miniUsed * Mini);
    // lastChild is indexed by directory id, which is one past the entries index, with the root as
    // id 0 and 0 meaning no child yet. A parent's first child goes into its child field at offset
    // 76 and each later child into the previous child's right field at offset 72, so children
    // under the root link as 1 → 2 → 3.
    std::vector<std::size_t> lastChild(entries.size() + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Names are widened byte by byte; storages get type 1, no data and no start, and streams
        // get type 2.
        writeEntry(i + 1, std::u16string(entry.name.begin(), entry.name.end()), entry.storage ? 1 : 2,
            entry.storage || entry.data.empty() ? EndOfChain : layout.start[i],
            static_cast<std::uint32_t>(entry.storage ? 0 : entry.data.size()));
        const std::size_t parent = static_cast<std::size_t>(entry.parent + 1);
        const std::size_t parentAt = at(layout.directoryStart) + parent * 128;
        if (lastChild[parent] == 0)
            put32(file, parentAt + 76, static_cast<std::uint32_t>(i + 1));
        else
            put32(file, at(layout.directoryStart) + lastChild[parent] * 128 + 72, static_cast<std::uint32_t>(i + 1));
        lastChild[parent] = i + 1;
    }
    return file;
}

std::string CraftedCompoundFile::sectionTable(std::size_t sections)
{
    // sections + 1 four-byte positions plus 12 bytes per section, every byte 0x01: three sections
    // give 16 + 36 = 52 bytes.
    return std::string(4 * (sections + 1) + 12 * sections, '\x01');
}

std::string CraftedCompoundFile::wordMainStream(std::size_t sections, bool word6, std::uint16_t flags)
{
    // Large enough for a stream of its own; the Word 6 table follows the information block.
    std::string main(Cutoff + 100, '\0');
    put16(main, 0, word6 ? 0xA5DC : 0xA5EC);
    put16(main, 2, word6 ? 104 : 193);
    // The flags word; 0x0200 is the bit the tests set to select 1Table.
    put16(main, 0x0A, flags);
    const auto length = static_cast<std::uint32_t>(sectionTable(sections).size());
    if (word6) {
        // The Word 6 layout puts its table at 0x400 in this stream and records that offset and the
        // length at 0x88 and 0x8C.
        put32(main, 0x88, 0x400);
        put32(main, 0x8C, length);
        main.replace(0x400, length, sectionTable(sections));
    } else {
        // The Word 97 layout records only where the table lies in the table stream, 0x10 past the
        // 16 zero bytes the tests put first, and its length; a table stream shorter than that
        // length leaves the table beyond its stream.
        put32(main, 0xCA, 0x10);
        put32(main, 0xCE, length);
    }
    return main;
}
