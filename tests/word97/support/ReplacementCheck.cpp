/*
 * Checks a stream replacement against two independent readings of the file before and after: our
 * parser and CompoundFileMap, which gives every sector, mini sector and directory entry a role and
 * an owner. expectReplaced checks the contents of replaced and untouched streams first. It then
 * hands off to expectSectorsKept, which walks the original layout. Anything not owned by a
 * replaced stream must be unchanged, and anything a replaced stream released must be free and
 * zeroed.
 */
#include "ReplacementCheck.h"

#include "CompoundFile.h"
#include "CompoundFileMap.h"
#include "FileBytes.h"
#include "OleFileStreams.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

bool allZero(const std::string& bytes)
{
    // An empty string counts as all zero, since find_first_not_of finds nothing in it.
    return bytes.find_first_not_of('\0') == std::string::npos;
}

std::uint32_t u32(const std::string& bytes, std::size_t at)
{
    // Little-endian: bytes 01 00 00 00 give 1.
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Header bytes a patch may change: the table counts and first sectors, and DIFAT slots that were free.
bool headerFieldMayChange(const std::string& before, std::size_t at)
{
    // In the compound file header, 0x2C holds the FAT sector count, and 0x3C to 0x4B hold the mini
    // FAT start and count and the DIFAT start and count. The directory start at 0x30 is not
    // listed, so it must stay.
    if ((at >= 0x2C && at < 0x30) || (at >= 0x3C && at < 0x4C))
        return true;
    // The 109 header DIFAT slots run from 0x4C to 0x200. Masking with ~3 judges each byte by its
    // whole slot: at = 0x4E reads the slot at 0x4C. Only slots that held 0xFFFFFFFF may be filled.
    return at >= 0x4C && at < 0x200 && u32(before, at & ~std::size_t { 3 }) == 0xFFFFFFFF;
}

void expectSectorsKept(const CompoundFileMap& old, const CompoundFileMap& now, const std::string& before,
    const std::string& after, const std::set<std::uint32_t>& targets)
{
    using Role = CompoundFileMap::Role;
    const std::uint32_t size = old.sectorSize();
    // The header is compared over a whole sector, so with 4096-byte sectors the padding after
    // 0x200 must also stay unchanged.
    for (std::size_t i = 0; i < size; ++i)
        if (!headerFieldMayChange(before, i) && before[i] != after[i])
            ADD_FAILURE() << "header byte " << i << " changed";
    // Only sectors the original had are walked; sectors appended after them are checked through
    // the chains in expectReplaced.
    for (std::uint32_t n = 0; n < old.sectors(); ++n) {
        const auto at = static_cast<std::size_t>(old.sectorOffset(n));
        const std::string was = before.substr(at, size), is = after.substr(at, was.size());
        const auto& holder = old.holder(n);
        switch (holder.role) {
        case Role::Fat:
        case Role::Difat:
        case Role::MiniFat:
        case Role::MiniStream: // mini sector by mini sector below
            break;
        case Role::Stream:
            // A replaced stream may rewrite a sector it still owns. A sector it gave up must be
            // free in the map, 0xFFFFFFFF in the FAT, and zero.
            if (!targets.count(holder.entry)) {
                EXPECT_TRUE(was == is) << "sector " << n << " of another stream changed";
            } else if (now.holder(n).role != Role::Stream || now.holder(n).entry != holder.entry) {
                EXPECT_EQ(now.holder(n).role, Role::Free) << "sector " << n << " given up but held";
                EXPECT_EQ(now.fatEntry(n), 0xFFFFFFFF) << "sector " << n << " given up but not marked free";
                EXPECT_TRUE(allZero(after.substr(at, size))) << "sector " << n << " given up but not zero-filled";
            }
            break;
        case Role::Free:
            EXPECT_TRUE(was == is) << "free sector " << n << " changed";
            break;
        case Role::Directory: // entry by entry below
            break;
        }
    }
    // Directory entries: only the replaced streams' and the root's start and size may change.
    for (std::uint32_t id = 0; id < old.entries(); ++id) {
        const auto at = static_cast<std::size_t>(old.entryOffset(id));
        // Entries are 128 bytes. The last 12 hold the starting sector and size, which may change
        // for a replaced stream and for the root (id 0), whose start and size locate the mini
        // stream.
        const std::size_t compared = id == 0 || targets.count(id) ? 116 : 128;
        EXPECT_TRUE(before.substr(at, compared) == after.substr(at, compared))
            << "directory entry " << id << " changed";
    }
    for (std::uint32_t m = 0; m < old.miniSectors(); ++m) {
        const auto at = static_cast<std::size_t>(old.miniOffset(m));
        const auto was = old.miniHolder(m);
        // Mini sectors past the new count have no owner in now.
        const auto is = m < now.miniSectors() ? now.miniHolder(m) : std::nullopt;
        if (was && targets.count(*was)) {
            if (is != was) {
                EXPECT_EQ(is, std::nullopt) << "mini sector " << m << " given up but held";
                EXPECT_EQ(now.miniFatEntry(m), 0xFFFFFFFF) << "mini sector " << m << " given up but not marked free";
                EXPECT_TRUE(allZero(after.substr(at, 64))) << "mini sector " << m << " given up but not zero-filled";
            }
        } else if (!(is && targets.count(*is) && m >= old.miniSectorsInUse())) {
            EXPECT_TRUE(before.substr(at, 64) == after.substr(at, 64)) << "mini sector " << m << " changed";
        }
    }
}

} // namespace

void expectReplaced(
    const std::string& before, const std::string& after, const std::map<std::string, std::string>& replaced)
{
    const auto ours = word97::CompoundFile::parse(after);
    ASSERT_TRUE(ours) << "our reader refuses the result";
    std::optional<CompoundFileMap> old, now;
    try {
        old.emplace(before);
        now.emplace(after);
    } catch (const std::exception& e) {
        // old is filled first, so if it is set when the catch runs, it was the result that failed
        // to parse.
        FAIL() << "the independent map cannot follow the " << (old ? "result: " : "original: ") << e.what();
    }
    ASSERT_GE(after.size(), before.size());
    std::set<std::uint32_t> targets;
    for (const auto& [name, bytes] : replaced) {
        SCOPED_TRACE(name);
        // A replaced stream must keep its directory id.
        const std::uint32_t id = old->topStream(name);
        ASSERT_EQ(now->topStream(name), id);
        targets.insert(id);
        EXPECT_TRUE(ours->stream(name) == bytes) << "as our reader reads it";
        EXPECT_TRUE(now->contents(id) == bytes) << "as the map reads it";
        const auto chain = now->chainOf(id);
        const std::uint32_t unit = now->isMini(id) ? 64 : now->sectorSize();
        for (std::uint32_t sector : chain) {
            // A regular stream may only reuse old sectors that it owned itself. Sectors numbered
            // at or past old->sectors() are new.
            if (!now->isMini(id) && sector < old->sectors()) {
                EXPECT_TRUE(
                    old->holder(sector).role == CompoundFileMap::Role::Stream && old->holder(sector).entry == id)
                    << "sector " << sector << " taken from elsewhere";
            }
        }
        if (!chain.empty()) {
            const auto last = static_cast<std::size_t>(
                now->isMini(id) ? now->miniOffset(chain.back()) : now->sectorOffset(chain.back()));
            // Example: 1000 bytes in two 512-byte sectors gives used = 488, and the remaining 24
            // bytes must be zero. An exact multiple leaves an empty tail, which passes.
            const std::size_t used = bytes.size() - (chain.size() - 1) * unit;
            EXPECT_TRUE(allZero(after.substr(last + used, unit - used))) << "the rest of its last sector";
        }
    }
    for (std::uint32_t id : old->streams()) {
        if (targets.count(id))
            continue;
        SCOPED_TRACE(old->name(id));
        EXPECT_TRUE(now->contents(id) == old->contents(id)) << "another stream changed";
        // Our reader is asked only about top-level streams; the map covers streams inside storages
        // too.
        if (old->isTop(id)) {
            EXPECT_TRUE(ours->stream(old->name(id)) == old->contents(id)) << "our reader reads another stream changed";
        }
    }
    expectSectorsKept(*old, *now, before, after, targets);
}

void expectOleFileAgrees(const std::string& python, const std::string& before, const std::string& after,
    const std::map<std::string, std::string>& replaced)
{
    // Both files go into one olefile run; read[0] and read[1] follow the path order.
    TempDir dir;
    FileBytes::write(dir.file("before"), before);
    FileBytes::write(dir.file("after"), after);
    const auto read = OleFileStreams::read(python, { dir.file("before"), dir.file("after") });
    const OleFileStreams &was = read[0], &is = read[1];
    ASSERT_EQ(was.failure, "") << "olefile cannot read the original";
    ASSERT_EQ(is.failure, "") << "olefile cannot read the result";
    // An issue olefile already reported for the original is tolerated.
    for (const std::string& issue : is.issues)
        EXPECT_TRUE(was.issues.count(issue)) << "olefile finds a new problem: " << issue;
    const auto ours = word97::CompoundFile::parse(after);
    ASSERT_TRUE(ours);
    std::map<std::string, std::string> expected = was.streams;
    for (const auto& [name, bytes] : replaced) {
        ASSERT_TRUE(expected.count(name)) << name;
        expected[name] = bytes;
    }
    // Equal sizes, plus every found path being expected, means olefile found exactly the original
    // set of streams.
    ASSERT_EQ(is.streams.size(), expected.size());
    for (const auto& [path, bytes] : is.streams) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(expected.count(path)) << "a stream olefile did not find before";
        EXPECT_TRUE(bytes == expected[path]) << "olefile reads other bytes";
        // A path with no '/' is a top-level stream, the only kind our reader is asked about.
        if (path.find('/') == std::string::npos) {
            EXPECT_TRUE(ours->stream(path) == bytes) << "our reader and olefile disagree";
        }
    }
}
