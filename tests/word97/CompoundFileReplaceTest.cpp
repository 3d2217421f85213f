// Replacing a stream of a compound file patches the file: the new bytes read back through our
// reader, an independent map of the file and olefile, and nothing the stream did not hold changes.
#include "CompoundFile.h"
#include "CraftedCompoundFile.h"
#include "OleFileStreams.h"
#include "ReplacementCheck.h"

#include <gtest/gtest.h>

#include <functional>

using word97::CompoundFile;
using Entry = CraftedCompoundFile::Entry;
using Options = CraftedCompoundFile::Options;

namespace {

// Bytes unlike any other stream's: `seed` picks the pattern.
std::string filled(std::size_t size, std::uint32_t seed)
{
    // Each byte is the top eight bits of a linear congruential state; different seeds start from
    // different states, and size 0 gives an empty string.
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Reads four bytes at `at` as a little-endian value: i runs from 3 down to 0, so bytes 01 00 00 00
// give 1. The caller keeps at + 4 within the string.
std::uint32_t u32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Writes `value` little-endian over four existing bytes, the inverse of u32; it never grows the
// string, so at + 4 must not pass its end.
void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Streams big and small on either side of the one replaced, and a storage holding one of each.
std::vector<Entry> neighbourhood(std::size_t small = 1000, std::size_t tiny = 300)
{
    // Small (1000) and Tiny (300) stay below the 4096-byte mini-stream cut-off the refusal test
    // names, while Big and Other lie above it. Inner (200) and InnerBig (4500) carry 4,
    // ObjectPool's index in this list, so the storage holds one of each kind.
    return { { "Small", filled(small, 1) }, { "Big", filled(6000, 2) }, { "Other", filled(5000, 3) },
        { "Tiny", filled(tiny, 4) }, { "ObjectPool", "", true }, { "Inner", filled(200, 5), false, 4 },
        { "InnerBig", filled(4500, 6), false, 4 } };
}

// "Big" of `bigSectors` sectors of 512 bytes beside two small streams: around 13,800 sectors fill the
// header's list of 109 allocation table sectors, around 29,900 the first DIFAT sector as well.
std::vector<Entry> large(std::size_t bigSectors)
{
    // Seeds 1 to 3 match neighbourhood's, so Big's neighbours hold the same bytes in both layouts.
    return { { "Small", filled(1000, 1) }, { "Big", filled(bigSectors * 512, 2) }, { "Other", filled(5000, 3) } };
}

// One replacement: the file built from entries and options, the stream given `size` new bytes, and
// what the patched file must gain. Gains left unset mean nothing appended and no table sector
// added.
struct Case {
    const char* name;
    std::function<std::vector<Entry>()> entries; // built when the case runs: some are large
    Options options;
    std::string stream;
    std::size_t size; // of its new bytes
    // What the file must gain: sectors appended, and the allocation sectors among them.
    std::size_t appended = 0;
    std::uint32_t fatAdded = 0, difatAdded = 0, miniFatAdded = 0;
};

std::vector<Case> cases()
{
    // The first field is the sector shift: 9 gives 512-byte sectors and 12 gives 4096. The cases
    // that pass the allocation table use a true second field.
    const Options v4 { 12, false }, full { 9, true };
    const auto around = [] { return neighbourhood(); };
    // Appended counts come from rounding up to whole sectors. Big's 6000 bytes take 12 sectors of
    // 512 and 9000 take 18, so 6 are appended. 6000 + 1536 take 15, and three more plus one
    // allocation table sector make 4. At version 4, 6000 bytes take 2 sectors of 4096 and 20000
    // take 5, so 3. Shrinking, the same size, or growth inside the last sector append nothing.
    return {
        { "same size", around, {}, "Big", 6000 },
        { "smaller, by sectors", around, {}, "Big", 4500 },
        { "larger within its last sector", around, {}, "Big", 6100 },
        { "larger by several sectors", around, {}, "Big", 9000, 6 },
        { "larger, past the allocation table", around, full, "Big", 6000 + 3 * 512, 4, 1 },
        { "larger, past the header's list of table sectors", [] { return large(13800); }, full, "Big", 13803 * 512, 5,
            1, 1 },
        { "larger, into a DIFAT sector's free slot", [] { return large(13900); }, full, "Big", 13903 * 512, 4, 1 },
        { "larger, past the first DIFAT sector", [] { return large(29900); }, full, "Big", 29903 * 512, 5, 1, 1 },
        { "emptied", around, {}, "Big", 0 },
        { "mini: same size", around, {}, "Small", 1000 },
        { "mini: smaller", around, {}, "Small", 500 },
        { "mini: larger within its last mini sector", around, {}, "Small", 1020 },
        { "mini: larger, the mini stream grows", around, {}, "Small", 2500, 3 },
        { "mini: larger, the mini table grows", [] { return neighbourhood(3000, 4000); }, {}, "Small", 4000, 3, 0, 0,
            1 },
        { "mini: emptied", around, {}, "Small", 0 },
        { "from mini to sectors", around, {}, "Small", 5000, 10 },
        { "from sectors to mini", around, {}, "Big", 2000, 4 },
        { "from sectors to a mini stream not there before",
            [] {
                // With no small stream, the 100-byte Big needs one sector for a new mini stream
                // and one for a new mini table: 2 appended, one counted as a mini table sector.
                return std::vector<Entry> { { "Big", filled(6000, 2) }, { "Other", filled(5000, 3) } };
            },
            {}, "Big", 100, 2, 0, 0, 1 },
        { "version 4: same size", around, v4, "Big", 6000 },
        { "version 4: larger by several sectors", around, v4, "Big", 20000, 3 },
        { "version 4: larger, past the allocation table", around, { 12, true }, "Big", 6000 + 2 * 4096, 3, 1 },
        { "version 4: mini, larger within the mini stream's last sector", around, v4, "Small", 2500 },
        { "version 4: from sectors to mini", around, v4, "Big", 2000 },
        { "version 4: from mini to sectors", around, v4, "Small", 5000, 2 },
    };
}

} // namespace

TEST(CompoundFileReplace, PatchesOnlyWhatTheStreamHeld)
{
    // Each case builds its file afresh, so no case sees another's patch.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string before = CraftedCompoundFile::build(c.entries(), c.options);
        // Seed 10 is none of the built streams' seeds (1 to 6), so even same-size cases write new
        // content.
        const std::string bytes = filled(c.size, 10);
        auto file = CompoundFile::parse(before);
        ASSERT_TRUE(file);
        // An empty string means the patch was made; any other text is the reason it was refused.
        ASSERT_EQ(file->replaceStream(c.stream, bytes), "");
        const std::string& after = file->bytes();
        // Growth is in whole sectors: appended << sectorShift, for example 6 << 9 = 3072 bytes.
        // The subtraction is unsigned, so a file that shrank shows up as a huge difference and
        // fails.
        EXPECT_EQ(after.size() - before.size(), c.appended << c.options.sectorShift);
        // Header fields 0x2C, 0x48 and 0x40 hold the counts of allocation table, DIFAT and mini
        // table sectors; each may grow only by what the case states.
        EXPECT_EQ(u32(after, 0x2C) - u32(before, 0x2C), c.fatAdded);
        EXPECT_EQ(u32(after, 0x48) - u32(before, 0x48), c.difatAdded);
        EXPECT_EQ(u32(after, 0x40) - u32(before, 0x40), c.miniFatAdded);
        // The comparison also fails when the stream can no longer be read at all.
        EXPECT_TRUE(file->stream(c.stream) == bytes) << "the patched file does not read back its new bytes";
        expectReplaced(before, after, { { c.stream, bytes } });
    }
}

TEST(CompoundFileReplace, OleFileReadsWhatWeWrote)
{
    const auto python = OleFileStreams::interpreter();
    if (!python)
        GTEST_SKIP() << "python3 with olefile is not installed (Debian's python3-olefile; scripts/install-deps)";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string before = CraftedCompoundFile::build(c.entries(), c.options);
        const std::string bytes = filled(c.size, 10);
        auto file = CompoundFile::parse(before);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->replaceStream(c.stream, bytes), "");
        expectOleFileAgrees(*python, before, file->bytes(), { { c.stream, bytes } });
    }
}

TEST(CompoundFileReplace, ReplacementsBuildOnEachOther)
{
    // One parsed file takes six patches in turn, so each works on the sectors, mini sectors and
    // tables the previous one left. Tiny grows from 300 to 4200 bytes, past the 4096 cut-off into
    // regular sectors, and Big shrinks into the mini stream.
    const std::string before = CraftedCompoundFile::build(neighbourhood());
    auto file = CompoundFile::parse(before);
    ASSERT_TRUE(file);
    const std::vector<std::pair<std::string, std::string>> steps { { "Big", filled(9000, 10) },
        { "Small", filled(2500, 11) }, { "Tiny", filled(4200, 12) }, { "Big", filled(3000, 13) },
        { "Small", filled(2600, 14) }, { "Big", filled(3000, 15) } };
    // Keeps each stream's last bytes, Big's from the final step, since that is what the file must
    // end up holding.
    std::map<std::string, std::string> replaced;
    for (const auto& [name, bytes] : steps) {
        ASSERT_EQ(file->replaceStream(name, bytes), "") << name;
        replaced[name] = bytes;
    }
    expectReplaced(before, file->bytes(), replaced);
    if (const auto python = OleFileStreams::interpreter())
        expectOleFileAgrees(*python, before, file->bytes(), replaced);
}

TEST(CompoundFileReplace, SameBytesLeaveTheFileAsItWas)
{
    for (const Options& options : { Options { 9, false }, Options { 12, false } }) {
        const std::string before = CraftedCompoundFile::build(neighbourhood(), options);
        auto file = CompoundFile::parse(before);
        ASSERT_TRUE(file);
        for (const char* name : { "Big", "Small", "Tiny" })
            EXPECT_EQ(file->replaceStream(name, *file->stream(name)), "");
        EXPECT_TRUE(file->bytes() == before);
    }
}

TEST(CompoundFileReplace, RefusesWhatItCannotPatchAndChangesNothing)
{
    const std::vector<Entry> entries = neighbourhood();
    const std::string good = CraftedCompoundFile::build(entries);
    // Indexes 1 and 2 are Big and Other in entries; their first sectors locate the allocation
    // table slots to damage.
    const std::uint32_t big = CraftedCompoundFile::firstSectorOf(entries, 1);
    const std::uint32_t other = CraftedCompoundFile::firstSectorOf(entries, 2);
    // The directory follows the one allocation table sector; entries are the root's and then ours.
    const auto entry = [](std::size_t index) { return 1024 + 128 * (index + 1); };
    struct Refusal {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string stream;
        std::string detail;
    };
    // The table sector starts at 512, so sector n's next link is at 512 + 4n. Offset 116 in a
    // directory entry holds its first sector, so entry(2) + 116 is Other's and entry(3) + 116 is
    // Tiny's. 0x38 holds the header's mini-stream cut-off. The Small case shows that damage to
    // other streams' chains refuses this stream too.
    const std::vector<Refusal> refusals {
        { "no such stream", [](std::string&) {}, "Missing", "it has no Missing stream" },
        { "a storage", [](std::string&) {}, "ObjectPool", "it has no ObjectPool stream" },
        { "a stream inside a storage", [](std::string&) {}, "Inner", "it has no Inner stream" },
        { "its chain leaves the table", [&](std::string& b) { put32(b, 512 + 4 * big, 100000); }, "Big",
            "the sector chain of its Big stream is broken" },
        { "another stream's chain runs into its sectors", [&](std::string& b) { put32(b, 512 + 4 * other, big); },
            "Big", "its sector chains overlap" },
        { "another stream starts in its sectors", [&](std::string& b) { put32(b, entry(2) + 116, big + 1); }, "Small",
            "its sector chains overlap" },
        { "two mini streams share a mini sector", [&](std::string& b) { put32(b, entry(3) + 116, 3); }, "Big",
            "its sector chains overlap" },
        { "a mini-stream cut-off of its own", [](std::string& b) { put32(b, 0x38, 2048); }, "Big",
            "its mini-stream cut-off is 2048 bytes, not 4096" },
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // A fresh copy per refusal, damaged in place, so damage never accumulates across cases.
        std::string before = good;
        r.damage(before);
        auto file = CompoundFile::parse(before);
        ASSERT_TRUE(file);
        // Kept to show that the refused call leaves the stream, or its absence, as it was.
        const auto old = file->stream(r.stream);
        EXPECT_EQ(file->replaceStream(r.stream, filled(9000, 10)), r.detail);
        EXPECT_TRUE(file->bytes() == before);
        EXPECT_EQ(file->stream(r.stream), old);
    }
}

// Damage one 32-bit field at a time across the header, the tables and the directory: whatever
// parses is either refused untouched or patched into a file whose streams read back.
TEST(CompoundFileReplace, DamagedFilesArePatchedSoundlyOrRefused)
{
    const std::string good = CraftedCompoundFile::build(neighbourhood());
    const std::vector<std::pair<std::string, std::string>> replacements { { "Big", filled(9000, 10) },
        { "Small", filled(2500, 11) }, { "Small", filled(5000, 12) }, { "Big", filled(100, 13) } };
    std::size_t patched = 0, refused = 0;
    // Offsets 0 to 2556 cover the header and the next four 512-byte sectors. The values mix small
    // sector numbers, a huge one and the top few values near 0xFFFFFFFF.
    for (std::size_t at = 0; at < 5 * 512; at += 4) {
        for (const std::uint32_t value : { 0u, 1u, 3u, 40u, 0x7FFFFFFFu, 0xFFFFFFFAu, 0xFFFFFFFEu, 0xFFFFFFFFu }) {
            std::string before = good;
            put32(before, at, value);
            const auto original = CompoundFile::parse(before);
            // Damage the parser already rejects is no case for replacing.
            if (!original)
                continue;
            for (const auto& [name, bytes] : replacements) {
                SCOPED_TRACE("value " + std::to_string(value) + " at " + std::to_string(at) + ", " + name);
                // A copy, so each replacement starts from the same damaged file rather than from
                // the previous patch.
                CompoundFile file = *original;
                if (!file.replaceStream(name, bytes).empty()) {
                    EXPECT_TRUE(file.bytes() == before);
                    ++refused;
                    continue;
                }
                ++patched;
                const auto reread = CompoundFile::parse(file.bytes());
                ASSERT_TRUE(reread);
                EXPECT_TRUE(reread->stream(name) == bytes);
                for (const char* other : { "Small", "Big", "Other", "Tiny" }) {
                    // Only streams the damaged file still reads are compared. The replaced one is
                    // skipped because its bytes are new; name is a std::string, so != compares
                    // text.
                    if (other != name && original->stream(other)) {
                        EXPECT_TRUE(reread->stream(other) == original->stream(other)) << other;
                    }
                }
            }
        }
    }
    // Both outcomes must occur, or the sweep exercised only one path.
    EXPECT_GT(patched, 0u);
    EXPECT_GT(refused, 0u);
}
