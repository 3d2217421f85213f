#include "CraftedCompoundFile.h"

#include <stdexcept>

namespace {

constexpr std::uint32_t Sector = 512, Mini = 64, Cutoff = 4096;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE, FatSector = 0xFFFFFFFD, Free = 0xFFFFFFFF, NoStream = 0xFFFFFFFF;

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

std::uint32_t sectorsFor(std::size_t bytes, std::uint32_t size)
{
    return static_cast<std::uint32_t>((bytes + size - 1) / size);
}

struct Layout {
    std::uint32_t directorySectors = 0, miniFatSector = 0, miniStreamStart = 0, miniStreamSectors = 0;
    std::vector<std::uint32_t> start; // per entry: first (mini) sector
    std::uint32_t next = 0; // first free sector
};

Layout layOut(const std::vector<CraftedCompoundFile::Entry>& entries)
{
    Layout layout;
    layout.directorySectors = sectorsFor((entries.size() + 1) * 128, Sector);
    layout.miniFatSector = 1 + layout.directorySectors;
    std::uint32_t miniUsed = 0;
    for (const auto& entry : entries) {
        layout.start.push_back(miniUsed);
        if (!entry.storage && !entry.data.empty() && entry.data.size() < Cutoff)
            miniUsed += sectorsFor(entry.data.size(), Mini);
    }
    if (miniUsed > Sector / 4)
        throw std::logic_error("crafted compound file: mini streams too large");
    layout.miniStreamStart = layout.miniFatSector + 1;
    layout.miniStreamSectors = sectorsFor(static_cast<std::size_t>(miniUsed) * Mini, Sector);
    layout.next = layout.miniStreamStart + layout.miniStreamSectors;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].storage && entries[i].data.size() >= Cutoff) {
            layout.start[i] = layout.next;
            layout.next += sectorsFor(entries[i].data.size(), Sector);
        }
    if (layout.next > Sector / 4)
        throw std::logic_error("crafted compound file: streams too large");
    return layout;
}

} // namespace

std::uint32_t CraftedCompoundFile::firstSectorOf(const std::vector<Entry>& entries, std::size_t index)
{
    return layOut(entries).start.at(index);
}

std::string CraftedCompoundFile::build(const std::vector<Entry>& entries)
{
    const Layout layout = layOut(entries);
    std::string file((1 + layout.next) * Sector, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, 3);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, 9);
    put16(file, 0x20, 6);
    put32(file, 0x2C, 1);
    put32(file, 0x30, 1);
    put32(file, 0x38, Cutoff);
    put32(file, 0x3C, layout.miniFatSector);
    put32(file, 0x40, 1);
    put32(file, 0x44, EndOfChain);
    put32(file, 0x48, 0);
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(file, 0x4C + 4 * i, i == 0 ? 0 : Free);

    std::vector<std::uint32_t> fat(Sector / 4, Free);
    fat[0] = FatSector;
    const auto chain = [&](std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i)
            fat[first + i] = i + 1 == count ? EndOfChain : first + i + 1;
    };
    chain(1, layout.directorySectors);
    chain(layout.miniFatSector, 1);
    chain(layout.miniStreamStart, layout.miniStreamSectors);
    std::vector<std::uint32_t> miniFat(Sector / 4, Free);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.storage || entry.data.empty())
            continue;
        if (entry.data.size() < Cutoff) {
            const std::uint32_t count = sectorsFor(entry.data.size(), Mini);
            for (std::uint32_t k = 0; k < count; ++k)
                miniFat[layout.start[i] + k] = k + 1 == count ? EndOfChain : layout.start[i] + k + 1;
            file.replace((1 + layout.miniStreamStart) * Sector + layout.start[i] * Mini, entry.data.size(), entry.data);
        } else {
            chain(layout.start[i], sectorsFor(entry.data.size(), Sector));
            file.replace((1 + layout.start[i]) * Sector, entry.data.size(), entry.data);
        }
    }
    for (std::uint32_t i = 0; i < fat.size(); ++i)
        put32(file, Sector + 4 * i, fat[i]);
    for (std::uint32_t i = 0; i < miniFat.size(); ++i)
        put32(file, (1 + layout.miniFatSector) * Sector + 4 * i, miniFat[i]);

    // Directory: the root first, then the entries; each storage's children linked through their
    // right siblings.
    const auto writeEntry
        = [&](std::size_t id, const std::u16string& name, std::uint8_t type, std::uint32_t start, std::uint32_t size) {
              const std::size_t at = 2 * Sector + id * 128;
              for (std::size_t c = 0; c < name.size(); ++c)
                  put16(file, at + 2 * c, name[c]);
              put16(file, at + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
              file[at + 66] = static_cast<char>(type);
              file[at + 67] = 1;
              put32(file, at + 68, NoStream);
              put32(file, at + 72, NoStream);
              put32(file, at + 76, NoStream);
              put32(file, at + 116, start);
              put32(file, at + 120, size);
          };
    const std::size_t miniBytes = static_cast<std::size_t>(layout.miniStreamSectors) * Sector;
    writeEntry(0, u"Root Entry", 5, layout.miniStreamSectors ? layout.miniStreamStart : EndOfChain,
        static_cast<std::uint32_t>(miniBytes));
    std::vector<std::size_t> lastChild(entries.size() + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        writeEntry(i + 1, std::u16string(entry.name.begin(), entry.name.end()), entry.storage ? 1 : 2,
            entry.storage || entry.data.empty() ? EndOfChain : layout.start[i],
            static_cast<std::uint32_t>(entry.storage ? 0 : entry.data.size()));
        const std::size_t parent = static_cast<std::size_t>(entry.parent + 1);
        const std::size_t parentAt = 2 * Sector + parent * 128;
        if (lastChild[parent] == 0)
            put32(file, parentAt + 76, static_cast<std::uint32_t>(i + 1));
        else
            put32(file, 2 * Sector + lastChild[parent] * 128 + 72, static_cast<std::uint32_t>(i + 1));
        lastChild[parent] = i + 1;
    }
    return file;
}

std::string CraftedCompoundFile::sectionTable(std::size_t sections)
{
    return std::string(4 * (sections + 1) + 12 * sections, '\x01');
}

std::string CraftedCompoundFile::wordMainStream(std::size_t sections, bool word6, std::uint16_t flags)
{
    // Large enough for a stream of its own; the Word 6 table follows the information block.
    std::string main(Cutoff + 100, '\0');
    put16(main, 0, word6 ? 0xA5DC : 0xA5EC);
    put16(main, 2, word6 ? 104 : 193);
    put16(main, 0x0A, flags);
    const auto length = static_cast<std::uint32_t>(sectionTable(sections).size());
    if (word6) {
        put32(main, 0x88, 0x400);
        put32(main, 0x8C, length);
        main.replace(0x400, length, sectionTable(sections));
    } else {
        put32(main, 0xCA, 0x10);
        put32(main, 0xCE, length);
    }
    return main;
}
