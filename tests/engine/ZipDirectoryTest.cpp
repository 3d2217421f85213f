// Our own reading of zip archives: damaged or crafted directories and entries are refused with
// the right kind and a message naming the archive and the cause; names that other tools write
// (code page 437, Info-ZIP Unicode paths) read as those tools meant them.
#include "CraftedZip.h"
#include "Deflater.h"
#include "EngineError.h"
#include "TempDir.h"
#include "ZipReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using engine::ZipReader;
using Kind = engine::EngineError::Kind;

namespace {

void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void patch(std::string& bytes, std::size_t at, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One entry, laid out by hand so that any field can say what a case needs.
struct OneEntry {
    std::string name = "a.xml";
    std::string data = "<a/>";
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::string extra {}; // central extra fields
    std::optional<std::uint32_t> crc {}; // declared, when not the data's
    std::optional<std::uint32_t> size {}; // declared inflated size, when not the data's
};

std::string archiveOf(const OneEntry& s)
{
    const std::uint32_t crc = s.crc ? *s.crc : engine::Deflater::store(s.data).crc;
    const std::uint64_t size = s.size ? *s.size : s.data.size();
    const auto common = [&](std::string& out) {
        put(out, s.flags, 2);
        put(out, s.method, 2);
        put(out, 0x5421, 4);
        put(out, crc, 4);
        put(out, s.data.size(), 4);
        put(out, size, 4);
        put(out, s.name.size(), 2);
    };
    std::string out;
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    common(out);
    put(out, 0, 2);
    out += s.name + s.data;
    const std::size_t directoryAt = out.size();
    put(out, 0x02014b50, 4);
    put(out, 0x031e, 2); // made on Unix
    put(out, 20, 2);
    common(out);
    put(out, s.extra.size(), 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 0x81a40000, 4);
    put(out, 0, 4);
    out += s.name + s.extra;
    const std::size_t directorySize = out.size() - directoryAt;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, directorySize, 4);
    put(out, directoryAt, 4);
    put(out, 0, 2);
    return out;
}

// Two small stored entries through CraftedZip: local records at 0 and 39, the directory at 78
// (records of 51 bytes), the end record at 180.
std::string twoEntries(const CraftedZip::Options& options = {})
{
    return CraftedZip::archive({ { "a.xml", "<a/>" }, { "b.xml", "<b/>" } }, {}, options);
}
constexpr std::size_t directoryAt = 78;
constexpr std::size_t secondRecord = directoryAt + 51;
constexpr std::size_t endAt = 180;

std::string unicodePathField(const std::string& raw, const std::string& name)
{
    std::string field;
    put(field, 0x7075, 2);
    put(field, 5 + name.size(), 2);
    put(field, 1, 1);
    put(field, engine::Deflater::store(raw).crc, 4);
    return field + name;
}

struct Damage {
    std::string name;
    std::function<std::string()> bytes;
    Kind kind;
    std::string detail; // words the message must hold besides the path
    bool onRead = false; // refused when its first entry is inflated, not when opened
};

void PrintTo(const Damage& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Damage> damages()
{
    const std::string text(20000, 'x');
    const std::string deflated = engine::Deflater::deflate(text).bytes;
    return {
        { "NoEndRecord",
            [] {
                auto b = twoEntries();
                b.resize(endAt);
                return b;
            },
            Kind::Damaged, "no end record" },
        { "SeveralDisks",
            [] {
                auto b = twoEntries();
                patch(b, endAt + 6, 1, 2);
                return b;
            },
            Kind::Damaged, "several disks" },
        { "CountsDisagree",
            [] {
                auto b = twoEntries();
                patch(b, endAt + 8, 1, 2);
                return b;
            },
            Kind::Damaged, "number of entries" },
        { "DirectoryCutShort",
            [] {
                auto b = twoEntries();
                patch(b, endAt + 8, 3, 2);
                patch(b, endAt + 10, 3, 2);
                return b;
            },
            Kind::Damaged, "cut short" },
        { "DirectoryOverlapsEndRecord",
            [] {
                auto b = twoEntries();
                patch(b, endAt + 12, 103, 4);
                return b;
            },
            Kind::Damaged, "runs into its end record" },
        { "ExtraFieldPastItsRecord",
            [] {
                auto b = twoEntries();
                patch(b, directoryAt + 30, 8, 2);
                return b;
            },
            Kind::Damaged, "extra fields of a.xml" },
        { "Zip64SizesMissing",
            [] {
                auto b = twoEntries();
                patch(b, secondRecord + 20, 0xFFFFFFFF, 4);
                return b;
            },
            Kind::Damaged, "ZIP64 sizes of b.xml" },
        { "Zip64EndRecordMisplaced",
            [] {
                auto b = twoEntries({ true, false });
                patch(b, b.size() - 22 - 20 + 8, 0, 8);
                return b;
            },
            Kind::Damaged, "ZIP64 end record" },
        { "Zip64TooManyEntries",
            [] {
                auto b = twoEntries({ true, false });
                const std::size_t end64 = b.size() - 22 - 20 - 56;
                patch(b, end64 + 24, 70000, 8);
                patch(b, end64 + 32, 70000, 8);
                return b;
            },
            Kind::Hostile, "too many entries" },
        { "LocalHeaderElsewhere",
            [] {
                auto b = twoEntries();
                patch(b, secondRecord + 42, 1, 4);
                return b;
            },
            Kind::Damaged, "local header of b.xml" },
        { "DataIntoDirectory",
            [] {
                auto b = twoEntries();
                patch(b, secondRecord + 20, 40, 4);
                return b;
            },
            Kind::Damaged, "data of b.xml runs into the central directory" },
        { "Encrypted", [] { return archiveOf({ .flags = 1 }); }, Kind::Encrypted, "encrypted" },
        { "FalseUtf8Name", [] { return archiveOf({ .name = "caf\xE9.xml", .flags = 0x0800 }); }, Kind::Damaged,
            "UTF-8" },
        { "UnicodePathClimbsOut",
            [] { return archiveOf({ .name = "a.xml", .extra = unicodePathField("a.xml", "../a.xml") }); },
            Kind::Hostile, "outside the package" },
        { "ChecksumWrong", [] { return archiveOf({ .crc = 1234 }); }, Kind::Damaged, "CRC", true },
        { "MethodPackagesDoNotUse", [] { return archiveOf({ .method = 12 }); }, Kind::Damaged, "method 12", true },
        { "DeflatedDataCutShort",
            [deflated, text] {
                return archiveOf({ .data = deflated.substr(0, deflated.size() / 2),
                    .method = 8,
                    .crc = engine::Deflater::store(text).crc,
                    .size = static_cast<std::uint32_t>(text.size()) });
            },
            Kind::Damaged, "truncated", true },
        { "DeflatedDataGarbled",
            [] { return archiveOf({ .data = std::string(64, '\xFF'), .method = 8, .size = 100 }); }, Kind::Damaged,
            "compressed data is damaged", true },
    };
}

class ZipDamages : public ::testing::TestWithParam<Damage> { };

TEST_P(ZipDamages, AreRefusedByNameAndCause)
{
    const Damage& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("in.docx");
    CraftedZip::save(path, c.bytes());
    try {
        ZipReader reader(path);
        ASSERT_TRUE(c.onRead) << "opened";
        reader.inflate(reader.entries().front(), 1 << 20);
        FAIL() << "read";
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipDamages, ::testing::ValuesIn(damages()), [](const auto& info) { return info.param.name; });

TEST(ZipDirectory, StoredEntryWithAWrongChecksumIsRefusedWhenCopiedRawToo)
{
    TempDir dir;
    const std::string path = dir.file("in.docx");
    CraftedZip::save(path, archiveOf({ .crc = 1234 }));
    ZipReader reader(path);
    EXPECT_THROW(reader.copyRaw(reader.entries().front(), [](const char*, std::size_t) {}), engine::EngineError);
}

struct NameCase {
    std::string name;
    OneEntry entry;
    std::string expectedName; // as looked up
    std::string expectedRaw; // as written back
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZipNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(ZipNames, ReadAsTheirWriterMeantThem)
{
    const NameCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("in.docx");
    CraftedZip::save(path, archiveOf(c.entry));
    ZipReader reader(path);
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries().front().name, c.expectedName);
    EXPECT_EQ(reader.entries().front().rawName, c.expectedRaw);
    EXPECT_EQ(reader.find(c.expectedName), &reader.entries().front());
    EXPECT_EQ(reader.inflate(reader.entries().front(), 1 << 20), c.entry.data);
}

INSTANTIATE_TEST_SUITE_P(Names, ZipNames,
    ::testing::Values(NameCase { "Ascii", { .name = "word/a.xml" }, "word/a.xml", "word/a.xml" },
        NameCase { "Utf8Unflagged", { .name = "word/\xC3\xA9t\xC3\xA9.xml" }, "word/\xC3\xA9t\xC3\xA9.xml",
            "word/\xC3\xA9t\xC3\xA9.xml" },
        NameCase {
            "Utf8Flagged", { .name = "word/\xC3\xA9.xml", .flags = 0x0800 }, "word/\xC3\xA9.xml", "word/\xC3\xA9.xml" },
        NameCase {
            "CodePage437", { .name = "word/\x82t\x82.xml" }, "word/\xC3\xA9t\xC3\xA9.xml", "word/\x82t\x82.xml" },
        NameCase { "UnicodePath",
            { .name = "word/\x82.xml", .extra = unicodePathField("word/\x82.xml", "word/\xC3\xA8.xml") },
            "word/\xC3\xA8.xml", "word/\xC3\xA8.xml" },
        NameCase { "UnicodePathForOtherBytesIsIgnored",
            { .name = "word/\x82.xml", .extra = unicodePathField("word/x.xml", "word/\xC3\xA8.xml") },
            "word/\xC3\xA9.xml", "word/\x82.xml" }),
    [](const auto& info) { return info.param.name; });

TEST(ZipDirectory, FindsNamesIgnoringAsciiCaseOnly)
{
    TempDir dir;
    const std::string path = dir.file("in.docx");
    CraftedZip::save(
        path, CraftedZip::archive({ { "word/Document.xml", "<d/>" }, { "word/\xC3\xA9.xml", "<e/>" }, { "b", "" } }));
    ZipReader reader(path);
    ASSERT_NE(reader.find("WORD/document.XML"), nullptr);
    EXPECT_EQ(reader.find("WORD/document.XML")->name, "word/Document.xml");
    EXPECT_NE(reader.find("word/\xC3\xA9.xml"), nullptr);
    EXPECT_EQ(reader.find("word/\xC3\x89.xml"), nullptr); // É is not é to OPC
    EXPECT_EQ(reader.find("word/document.xm"), nullptr);
    EXPECT_EQ(reader.find("a"), nullptr);
    EXPECT_NE(reader.find("B"), nullptr);
}

} // namespace
