// The section count of legacy Word documents, read from their own section table: which stream
// counts, and damaged containers that must give no count rather than a wrong one or a hang.
#include "WordBinarySections.h"
#include "CompoundFile.h"
#include "CraftedCompoundFile.h"

#include <gtest/gtest.h>

#include <functional>

using word97::CompoundFile;
using Entry = CraftedCompoundFile::Entry;

namespace {

// A container that does not parse gives no count without reaching the section reader.
std::optional<std::size_t> countOf(const std::string& bytes)
{
    const auto file = CompoundFile::parse(bytes);
    return file ? word97::wordBinarySectionCount(*file) : std::nullopt;
}

// The 0x0200 flag bit chooses which table stream name is used; the 16 zero bytes come first
// because the Word 97 main stream places its section table at offset 0x10 of the table stream.
std::string word97File(std::size_t sections, std::uint16_t flags = 0x0200)
{
    const std::string table = std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(sections);
    return CraftedCompoundFile::build({ { "WordDocument", CraftedCompoundFile::wordMainStream(sections, false, flags) },
        { flags & 0x0200 ? "1Table" : "0Table", table } });
}

// Overwrites four bytes in place, little-endian; the offset plus four must lie within the string.
void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

struct Case {
    const char* name;
    std::function<std::string()> bytes;
    std::optional<std::size_t> sections;
};

} // namespace

TEST(WordBinarySections, CountsTheSectionTableOfTheDocumentItself)
{
    const std::vector<Case> cases {
        { "Word 97, one section", [] { return word97File(1); }, 1 },
        { "Word 97, fifteen sections", [] { return word97File(15); }, 15 },
        { "Word 97, table in 0Table",
            [] {
                // Both table streams present: the flag says which one is current.
                const std::string table = std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(2);
                // Flags 0 select 0Table with two sections, so the nine sections in 1Table must be
                // ignored.
                return CraftedCompoundFile::build(
                    { { "WordDocument", CraftedCompoundFile::wordMainStream(2, false, 0) }, { "0Table", table },
                        { "1Table", std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(9) } });
            },
            2 },
        { "Word 95, table in the main stream",
            [] {
                // With the Word 6 layout the section table sits at 0x400 inside the main stream
                // itself, so no table stream is needed.
                return CraftedCompoundFile::build({ { "WordDocument", CraftedCompoundFile::wordMainStream(2, true) } });
            },
            2 },
        { "an embedded document's main stream is not the document's",
            [] {
                const std::string table = std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(7);
                // Parent 0 places the first WordDocument and 1Table inside the ObjectPool storage;
                // the count must come from the pair under the root, 1 and not 7.
                return CraftedCompoundFile::build({ { "ObjectPool", "", true },
                    { "WordDocument", CraftedCompoundFile::wordMainStream(7, false), false, 0 },
                    { "1Table", table, false, 0 }, { "WordDocument", CraftedCompoundFile::wordMainStream(1, false) },
                    { "1Table", std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(1) } });
            },
            1 },
        { "names compare without case",
            [] {
                return CraftedCompoundFile::build({ { "WORDDOCUMENT", CraftedCompoundFile::wordMainStream(3, false) },
                    { "1table", std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(3) } });
            },
            3 },
        { "encrypted", [] { return word97File(2, 0x0300); }, std::nullopt },
        { "section table beyond its stream",
            [] {
                // The main stream gives the length of a four-section table, but the table stream
                // holds only two sections' worth of bytes.
                return CraftedCompoundFile::build({ { "WordDocument", CraftedCompoundFile::wordMainStream(4, false) },
                    { "1Table", std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(2) } });
            },
            std::nullopt },
        { "no table stream",
            [] {
                return CraftedCompoundFile::build(
                    { { "WordDocument", CraftedCompoundFile::wordMainStream(1, false) } });
            },
            std::nullopt },
        { "no main stream",
            [] {
                // 5000 bytes puts this stream in regular sectors rather than the mini stream.
                return CraftedCompoundFile::build({ { "Workbook", std::string(5000, 'x') } });
            },
            std::nullopt },
        { "not a compound file", [] { return std::string("PK\x03\x04") + std::string(600, '\0'); }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countOf(c.bytes()), c.sections);
    }
}

TEST(WordBinarySections, DamagedContainersGiveNoCount)
{
    const std::vector<Entry> entries { { "WordDocument", CraftedCompoundFile::wordMainStream(3, false) },
        { "1Table", std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(3) } };
    const std::string good = CraftedCompoundFile::build(entries);
    ASSERT_EQ(countOf(good), 3u);
    // firstSectorOf runs the same layout that build uses, so this is the FAT index of the main
    // stream's first sector.
    const std::uint32_t main = CraftedCompoundFile::firstSectorOf(entries, 0);
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damage {
        { "main stream's chain loops", [&](std::string& b) { put32(b, 512 + 4 * main, main); } },
        { "main stream's chain leaves the table", [&](std::string& b) { put32(b, 512 + 4 * main, 100000); } },
        { "file cut short", [](std::string& b) { b.resize(b.size() / 2); } },
        { "directory sibling loops back", [](std::string& b) { put32(b, 1024 + 128 + 72, 1); } },
        { "directory child out of range", [](std::string& b) { put32(b, 1024 + 76, 5000); } },
        { "allocation table count beyond the file", [](std::string& b) { put32(b, 0x2C, 0x7FFFFFFF); } },
        { "unknown sector size", [](std::string& b) { b[0x1E] = 20; } },
    };
    for (const auto& [name, apply] : damage) {
        SCOPED_TRACE(name);
        std::string bytes = good;
        apply(bytes);
        EXPECT_EQ(countOf(bytes), std::nullopt);
    }
}
