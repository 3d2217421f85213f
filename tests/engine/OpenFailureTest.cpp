// Files that are not editable Word packages, damaged ones and hostile ones: each fails to open
// with the right kind and a message naming the file, without running away in time or memory.
#include "CraftedZip.h"
#include "Document.h"
#include "DocxBuilder.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

using engine::Document;
using Kind = engine::EngineError::Kind;

namespace {

// Namespace URI of the WordprocessingML main schema, bound to the w: prefix in every hand-written
// part below.
const std::string wNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Widens each char to two bytes, the char and then a zero byte, so "Ab" becomes "A\0b\0"; this
// only holds for ASCII input, which is all that callers pass.
std::string utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii)
        out += std::string(1, c) + '\0';
    return out;
}

// Lays out just enough of a compound-file image for content sniffing: the fixed 8-byte prefix,
// 1024 zero bytes, the stream name in two-byte form, then 512 more zeros. Callers differ only in
// the stream name, so that name alone has to steer the outcome between legacy Word, encrypted and
// another format.
std::string ole(const std::string& stream)
{
    return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(1024, '\0') + utf16(stream)
        + std::string(512, '\0');
}

// A valid package whose entries pass through `edit` before being written.
void package(
    const std::string& path, const std::function<void(std::vector<std::pair<std::string, std::string>>&)>& edit)
{
    // The scratch directory holds base.docx only until it is read back into memory, so it can
    // vanish when the function returns while `path` lives elsewhere.
    TempDir scratch;
    DocxBuilder().write(scratch.file("base.docx"));
    auto entries = ZipFile::readAll(scratch.file("base.docx"));
    // `edit` may replace, drop or append entries before they are turned into ZipFile entries and
    // written.
    edit(entries);
    std::vector<ZipFile::Entry> out;
    for (auto& [name, data] : entries)
        out.push_back({ name, data });
    ZipFile::write(path, out);
}

// Replaces the data of every entry with that name; an absent name leaves the list unchanged
// without complaint, so a misspelt name yields a valid package.
void replaceEntry(
    std::vector<std::pair<std::string, std::string>>& entries, const std::string& name, const std::string& data)
{
    for (auto& entry : entries)
        if (entry.first == name)
            entry.second = data;
}

// Drops every entry with that name, so the written package lacks the part entirely.
void removeEntry(std::vector<std::pair<std::string, std::string>>& entries, const std::string& name)
{
    std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
}

// Rewrites the raw archive bytes, hitting every copy of `from` in local headers, central directory
// and data alike. The next search starts past the inserted text, so a `to` that contains `from` is
// not matched again. Header name lengths are not adjusted, which is why the one caller swaps names
// of equal length.
void patch(const std::string& path, const std::string& from, const std::string& to)
{
    std::string bytes = FileBytes::read(path);
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    FileBytes::write(path, bytes);
}

// Lowers the uncompressed size both headers declare for `name`.
void understate(const std::string& path, const std::string& name, std::uint32_t size)
{
    std::string bytes = FileBytes::read(path);
    // Writes `size` as four little-endian bytes starting at `at`, so 1000 becomes E8 03 00 00.
    const auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // A match counts only where the name sits right after a fixed-size header: 46 bytes after a
    // central directory signature, size field at offset 24, or 30 bytes after a local header
    // signature, size field at 22. Matches elsewhere, such as inside entry data, are left alone.
    for (auto at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
        if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0)
            put(at - 46 + 24);
        else if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0)
            put(at - 30 + 22);
    }
    FileBytes::write(path, bytes);
}

// Wraps `body` in w:document/w:body behind a UTF-8 declaration; `prolog` lands between the
// declaration and the root, where a DOCTYPE has to go.
std::string document(const std::string& prolog, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + prolog + "<w:document xmlns:w=\"" + wNs + "\"><w:body>" + body
        + "</w:body></w:document>";
}

// One refused input: `make` creates whatever belongs at the path, or nothing, and opening it must
// throw an EngineError of `kind`.
struct BadFile {
    std::string name;
    std::function<void(const std::string& path)> make;
    Kind kind;
    std::string detail; // a word the message must hold besides the path
};

// gtest finds this through argument-dependent lookup when printing a parameter, so failures show
// the case name rather than a dump of the struct.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<BadFile> badFiles()
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    return {
        { "Missing", [](const std::string&) {}, Kind::Io, "not exist" },
        { "Folder", [](const std::string& p) { std::filesystem::create_directory(p); }, Kind::Io, "folder" },
        { "Empty", [](const std::string& p) { FileBytes::write(p, ""); }, Kind::NotWord, "empty" },
        { "PlainText", [](const std::string& p) { FileBytes::write(p, "Dear reader,\nthis is no document.\n"); },
            Kind::NotWord, "not a Word" },
        { "Rtf", [](const std::string& p) { FileBytes::write(p, "{\\rtf1\\ansi hello}"); }, Kind::NotWord, "RTF" },
        { "Word2003Xml",
            [](const std::string& p) {
                FileBytes::write(p,
                    "<?xml version=\"1.0\"?><w:wordDocument "
                    "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"/>");
            },
            Kind::NotWord, "2003" },
        { "LegacyDoc", [](const std::string& p) { FileBytes::write(p, ole("WordDocument")); }, Kind::LegacyBinary,
            "legacy" },
        { "EncryptedPackage",
            [](const std::string& p) { FileBytes::write(p, ole("EncryptionInfo") + utf16("EncryptedPackage")); },
            Kind::Encrypted, "encrypted" },
        { "ExcelBinary", [](const std::string& p) { FileBytes::write(p, ole("Workbook")); }, Kind::NotWord,
            "not a Word" },
        { "TruncatedZip",
            [](const std::string& p) {
                // Keeps only the first 600 bytes of a whole package, dropping the archive's tail,
                // where a zip keeps its central directory; this must read as Damaged, not as some
                // other format.
                TempDir scratch;
                DocxBuilder().write(scratch.file("whole.docx"));
                FileBytes::write(p, FileBytes::read(scratch.file("whole.docx")).substr(0, 600));
            },
            Kind::Damaged, "damaged" },
        { "ZipWithoutPackageRelationships",
            [](const std::string& p) {
                // A well-formed zip with no package relationships, refused as NotWord rather than
                // Damaged.
                ZipFile::write(p, { { "notes.txt", "hello" } });
            },
            Kind::NotWord, "not a Word" },
        { "SpreadsheetPackage",
            [](const std::string& p) {
                package(p, [](Entries& e) {
                    // The main part name is present but holds a spreadsheet root, so the check has
                    // to look at the part's content and not only at part names.
                    replaceEntry(e, "word/document.xml",
                        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
                });
            },
            Kind::NotWord, "not a Word" },
        { "MainPartMissing",
            [](const std::string& p) { package(p, [](Entries& e) { removeEntry(e, "word/document.xml"); }); },
            Kind::Damaged, "document.xml" },
        { "ContentTypesMissing",
            [](const std::string& p) { package(p, [](Entries& e) { removeEntry(e, "[Content_Types].xml"); }); },
            Kind::Damaged, "Content_Types" },
        { "MalformedBody",
            [](const std::string& p) {
                package(p, [](Entries& e) { replaceEntry(e, "word/document.xml", document("", "<w:p><w:r></w:p>")); });
            },
            Kind::Damaged, "XML" },
        { "EntityExpansion",
            [](const std::string& p) {
                package(p, [](Entries& e) {
                    // Three entity levels, each ten references to the one before: a is 10 chars, b
                    // 100, c 1000. The expected kind is Hostile with "DOCTYPE" in the message, so
                    // the declaration itself is refused whatever its expansion would come to.
                    replaceEntry(e, "word/document.xml",
                        document("<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                 "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>",
                            "<w:p><w:r><w:t>&c;</w:t></w:r></w:p>"));
                });
            },
            Kind::Hostile, "DOCTYPE" },
        { "ExternalEntity",
            [](const std::string& p) {
                package(p, [](Entries& e) {
                    // The DOCTYPE sits in settings.xml rather than the main part, so parts besides
                    // word/document.xml must be refused the same way.
                    replaceEntry(e, "word/settings.xml",
                        "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><w:settings "
                        "xmlns:w=\""
                            + wNs + "\">&x;</w:settings>");
                });
            },
            Kind::Hostile, "DOCTYPE" },
        { "PathTraversal",
            [](const std::string& p) { package(p, [](Entries& e) { e.emplace_back("../../evil.xml", "<x/>"); }); },
            Kind::Hostile, "evil.xml" },
        { "AbsoluteName",
            [](const std::string& p) { package(p, [](Entries& e) { e.emplace_back("/etc/evil.xml", "<x/>"); }); },
            Kind::Hostile, "evil.xml" },
        { "DuplicateNames",
            [](const std::string& p) {
                package(p, [](Entries& e) {
                    // Two names of the same length; the patch below renames the first in the raw
                    // bytes, leaving two entries called word/aaaaaaaaaa.xml with every header
                    // length still correct.
                    e.emplace_back("word/bbbbbbbbbb.xml", "<x/>");
                    e.emplace_back("word/aaaaaaaaaa.xml", "<y/>");
                });
                patch(p, "word/bbbbbbbbbb.xml", "word/aaaaaaaaaa.xml");
            },
            Kind::Hostile, "twice" },
        { "DuplicateNamesDifferingInCase",
            [](const std::string& p) {
                package(p, [](Entries& e) {
                    // Names that differ only in case must count as the same part, so this also
                    // fails with "twice".
                    e.emplace_back("word/Extra.xml", "<x/>");
                    e.emplace_back("word/EXTRA.xml", "<y/>");
                });
            },
            Kind::Hostile, "twice" },
        { "ZipBomb",
            [](const std::string& p) {
                package(p, [](Entries& e) {
                    // 40u << 20 is 41,943,040 spaces, which compress to very little, so the
                    // refusal ("bomb") has to come from the inflated size or ratio, not the
                    // archive's size on disk.
                    replaceEntry(e, "word/document.xml", document("", std::string(40u << 20, ' ')));
                });
            },
            Kind::Hostile, "bomb" },
    };
}

// Fixture for the parameterized table; it adds nothing to TestWithParam.
class OpenFailures : public ::testing::TestWithParam<BadFile> { };

TEST_P(OpenFailures, NameTheFileAndWhatItIs)
{
    const BadFile& c = GetParam();
    TempDir dir;
    // The space and ampersand in the file name must reach the message unchanged for find(path) to
    // match.
    const std::string path = dir.file("input & name.docx");
    // `make` runs against a path inside a fresh TempDir, so nothing exists there beforehand; the
    // Missing case relies on that.
    c.make(path);
    try {
        // FAIL() returns from the test body, so reaching it means open() returned instead of
        // throwing; an exception that is not an EngineError propagates and gtest reports it as an
        // error.
        Document::open(path);
        FAIL() << "opened";
    } catch (const engine::EngineError& e) {
        // e.what() is streamed on a kind mismatch so the failure shows the actual message.
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        EXPECT_EQ(e.path(), path);
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
}

// The generator turns each case name into the test name, so names must stay unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OpenFailures, ::testing::ValuesIn(badFiles()), [](const auto& info) { return info.param.name; });

TEST(OpenFailures, UnderstatedSizeIsCaughtWhileInflating)
{
    TempDir dir;
    const std::string path = dir.file("lying.docx");
    package(path, [](auto& e) { replaceEntry(e, "word/document.xml", document("", std::string(300000, ' '))); });
    // The entry really holds 300000 bytes but both headers now claim 1000, so only counting the
    // bytes actually inflated can catch the lie.
    understate(path, "word/document.xml", 1000);
    try {
        Document::open(path);
        FAIL() << "opened";
    } catch (const engine::EngineError& e) {
        // Either kind passes; what matters is that open() stops rather than taking 1000 as the
        // entry's length.
        EXPECT_TRUE(e.kind() == Kind::Hostile || e.kind() == Kind::Damaged) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

TEST(OpenFailures, MediaIsCopiedAsStoredWithoutBeingInflated)
{
    // The CRC no longer matches, so inflating the entry would fail; copying stored bytes does not.
    TempDir dir;
    const std::string in = dir.file("in.docx");
    package(in, [](auto& e) { e.emplace_back("word/media/blob.bin", std::string(100000, 'z')); });
    // XORs one byte of the CRC field (offset 16 in the central header, 14 in the local one) with
    // 0x55 in both headers, so the two headers still agree with each other but no longer with the
    // data.
    std::string bytes = FileBytes::read(in);
    for (auto at = bytes.find("word/media/blob.bin"); at != std::string::npos;
         at = bytes.find("word/media/blob.bin", at + 1)) {
        if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0)
            bytes[at - 46 + 16] ^= 0x55;
        else if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0)
            bytes[at - 30 + 14] ^= 0x55;
    }
    FileBytes::write(in, bytes);
    // Confirms the corruption took effect: a reader that inflates and checks the CRC now throws.
    ASSERT_THROW(ZipFile::readAll(in), std::runtime_error);

    // The saved copy must carry the media entry's stored bytes verbatim; both sides are compared
    // raw, never inflated.
    Document::open(in)->saveAs(dir.file("out.docx"));
    EXPECT_EQ(ZipFile::readRaw(dir.file("out.docx")).at("word/media/blob.bin"),
        ZipFile::readRaw(in).at("word/media/blob.bin"));
}

} // namespace

namespace {

// The entries of a small valid package, to lay out by hand.
std::vector<CraftedZip::Entry> validEntries()
{
    // A package with a default header reading "Head", which the layout test empties after
    // reopening.
    TempDir scratch;
    DocxBuilder b;
    b.section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "Head") } }));
    b.write(scratch.file("base.docx"));
    return CraftedZip::entriesOf(scratch.file("base.docx"));
}

// One hand-laid archive; `refused` either is empty, meaning the archive must open, be edited and
// save, or holds the kind open() must throw.
struct LayoutCase {
    std::string name;
    std::function<std::string()> bytes;
    std::optional<Kind> refused; // nullopt: opens and saves
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<LayoutCase> layoutCases()
{
    return {
        { "PlainLayoutOpens", [] { return CraftedZip::archive(validEntries()); }, std::nullopt },
        { "Zip64RecordsOpen",
            [] {
                // Differs from the plain case only in the layout flags passed as the third
                // argument.
                return CraftedZip::archive(validEntries(), {}, { true, false });
            },
            std::nullopt },
        { "DataDescriptorsOpen",
            [] {
                return CraftedZip::archive(validEntries(), {}, { false, true });
            },
            std::nullopt },
        { "NamesOutsideAsciiOpen",
            [] {
                // Adds two media parts whose names are not ASCII: one holds UTF-8 multi-byte
                // sequences, the other a lone high byte that is not valid UTF-8; both must still
                // open.
                auto entries = validEntries();
                entries.push_back({ "word/media/\xC3\xA9t\xC3\xA9.bin", "utf-8" });
                entries.push_back({ "word/media/caf\x82.bin", "code page 437" });
                return CraftedZip::archive(entries);
            },
            std::nullopt },
        { "ManyNamesForOneStoredEntry",
            [] {
                // The central directory names one stored entry many times over, each time as another part.
                const auto entries = validEntries();
                // Each alias has a new name but points at offset 0 of the last valid entry, so 50
                // directory records share one stored byte range; the expected result is Damaged.
                std::vector<CraftedZip::Alias> aliases;
                for (int i = 0; i < 50; ++i)
                    aliases.push_back({ "word/media/copy" + std::to_string(i) + ".bin", entries.back().data,
                        entries.back().name, 0 });
                return CraftedZip::archive(entries, aliases);
            },
            Kind::Damaged },
        { "EntryHiddenInsideAnother",
            [] {
                // A stored entry whose bytes hold a whole second entry, listed in the central directory too.
                auto entries = validEntries();
                const std::string inner = std::string(4096, 'x');
                // local() lays out a whole local header plus data for the inner entry, and that
                // becomes the outer entry's stored data.
                entries.push_back({ "word/media/outer.bin", CraftedZip::local({ "word/media/inner.bin", inner }) });
                // The alias offset 30 + 20 is the fixed local header size plus the 20 chars of
                // "word/media/outer.bin", which is where the outer entry's data, and so the inner
                // local header, begins.
                return CraftedZip::archive(
                    entries, { { "word/media/inner.bin", inner, "word/media/outer.bin", 30 + 20 } });
            },
            Kind::Hostile },
        { "Zip64EntryHiddenInsideAnother",
            [] {
                auto entries = validEntries();
                // A short inner entry, laid out with the same layout flags as Zip64RecordsOpen, so
                // the overlap must be caught under those flags too.
                const std::string inner = "<x/>";
                entries.push_back({ "word/media/outer.bin", CraftedZip::local({ "word/media/inner.bin", inner }) });
                return CraftedZip::archive(
                    entries, { { "word/media/inner.bin", inner, "word/media/outer.bin", 30 + 20 } }, { true, false });
            },
            Kind::Hostile },
    };
}

class ZipLayouts : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(ZipLayouts, SharedOrMisplacedStoredBytesAreRefused)
{
    const LayoutCase& c = GetParam();
    TempDir dir;
    const std::string in = dir.file("in.docx");
    CraftedZip::save(in, c.bytes());
    // Accepted layouts get a full round trip: open, empty section 0's default header, save, reopen
    // and read that header back as empty.
    if (!c.refused) {
        const auto doc = Document::open(in);
        doc->clearStory({ 0, engine::StoryKind::Header, engine::StorySlot::Default });
        doc->saveAs(dir.file("out.docx"));
        EXPECT_EQ(Document::open(dir.file("out.docx"))
                      ->storyText({ 0, engine::StoryKind::Header, engine::StorySlot::Default }),
            "");
        return;
    }
    try {
        Document::open(in);
        FAIL() << "opened";
    } catch (const engine::EngineError& e) {
        // Reached only when `refused` holds a kind, so the dereference has a value.
        EXPECT_EQ(e.kind(), *c.refused) << e.what();
        EXPECT_NE(std::string(e.what()).find(in), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ZipLayouts, ::testing::ValuesIn(layoutCases()), [](const auto& info) { return info.param.name; });

} // namespace
