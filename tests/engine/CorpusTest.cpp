// Every file of the real-world corpus: Word packages lose all shown headers and footers and
// keep every other part as stored; everything else fails with the right kind.
#include "Document.h"
#include "PackageView.h"
#include "RealCorpus.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;

namespace {

// One manifest row: the file's path under the corpus folder, and its format description taken from
// the ninth tab-separated column.
struct Row {
    std::string file;
    std::string format;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a parameter, so a
// failing row is reported by its file name alone.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.file;
}

// Without the corpus, one row that skips: an empty table would fail as an uninstantiated suite.
std::vector<Row> manifest()
{
    if (!RealCorpus::present())
        return { { "corpus-missing", "" } };
    // Each row after the manifest's heading line becomes one test case.
    std::vector<Row> rows;
    std::ifstream in(RealCorpus::folder() + "/MANIFEST.tsv");
    std::string line;
    // The first line is the column heading, so it is read and discarded before the loop.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        // Lines with fewer than nine cells are skipped rather than indexed past their end; cell 0
        // is the file and cell 8 the format.
        if (cells.size() > 8)
            rows.push_back({ cells[0], cells[8] });
    }
    return rows;
}

// Maps a format description to the error kind Document::open must throw, or nullopt when the file
// must open. Checks run in order and the first match wins; anything unmatched is NotWord. For
// example, "OOXML ..." opens, "binary Word ..." is LegacyBinary, and "encrypted OOXML ..." does
// not start with "OOXML", so it reaches Encrypted.
std::optional<EngineError::Kind> expectedFailure(const std::string& format)
{
    if (format.rfind("OOXML", 0) == 0)
        return std::nullopt;
    if (format.rfind("binary Word", 0) == 0 || format.find("dba52d00") != std::string::npos)
        return EngineError::Kind::LegacyBinary;
    if (format.rfind("encrypted OOXML", 0) == 0)
        return EngineError::Kind::Encrypted;
    if (format.find("unreadable") != std::string::npos)
        return EngineError::Kind::Damaged;
    return EngineError::Kind::NotWord;
}

// One header or footer position: the section index, 'H' or 'F', and the value of its type
// attribute.
struct Slot {
    int section;
    char kind;
    std::string type;
};

// Lists the slots Word shows. For each section and each of header and footer, first is listed only
// when titlePg is set, even only when even-and-odd is on for the whole package, and default
// always. For example, two sections with titlePg on the second and no even-and-odd give 4 default
// slots plus 2 first slots, 6 in all.
std::vector<Slot> shownSlots(const PackageView& view)
{
    std::vector<Slot> out;
    const bool evenOdd = view.evenAndOdd();
    for (int s = 0; s < view.sections(); ++s)
        for (char kind : { 'H', 'F' }) {
            if (view.titlePg(s))
                out.push_back({ s, kind, "first" });
            if (evenOdd)
                out.push_back({ s, kind, "even" });
            out.push_back({ s, kind, "default" });
        }
    return out;
}

// Builds a part's relationships path, e.g. "word/header1.xml" gives "word/_rels/header1.xml.rels".
// With no slash, npos + 1 wraps to 0, so "x.xml" gives "_rels/x.xml.rels".
std::string relsOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

class Corpus : public ::testing::TestWithParam<Row> { };

TEST_P(Corpus, ClearsEveryShownStoryAndKeepsTheRest)
{
    CLERESTINE_REQUIRE_CORPUS();
    const Row& row = GetParam();
    const std::string original = RealCorpus::folder() + "/" + row.file;
    TempDir dir;
    // The engine works on a copy in a temporary folder that keeps the original extension; the
    // failure branch checks that the error message names this copy's path.
    const std::string in = dir.file("in" + std::filesystem::path(row.file).extension().string());
    std::filesystem::copy_file(original, in);

    const auto failure = expectedFailure(row.format);
    if (failure) {
        try {
            Document::open(in);
            FAIL() << "opened " << row.format;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), *failure) << e.what();
            EXPECT_NE(std::string(e.what()).find(in), std::string::npos) << e.what();
        }
        return;
    }

    // Clears every header and footer the engine reports as shown, then saves to a second file so
    // the input stays available for comparison.
    const auto doc = Document::open(in);
    for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : doc->shownStories(kind))
            doc->clearStory(ref);
    const std::string out = dir.file("out" + std::filesystem::path(row.file).extension().string());
    doc->saveAs(out);

    const PackageView before(in, false), after(out);
    // Collects the input parts behind shown slots; only these, their relationship parts, the
    // content types and the package relationships may differ in the output.
    std::set<std::string> cleared;
    for (const Slot& slot : shownSlots(before))
        if (const auto part = before.storyPart(slot.section, slot.kind, slot.type))
            cleared.insert(*part);
    // Each shown slot in the output, including any the edit made visible, must hold no text and be
    // blank.
    for (const Slot& slot : shownSlots(after)) {
        SCOPED_TRACE(std::to_string(slot.section) + slot.kind + slot.type);
        EXPECT_EQ(after.storyText(slot.section, slot.kind, slot.type), "");
        EXPECT_TRUE(after.storyBlank(slot.section, slot.kind, slot.type));
    }
    // The engine's own reading of the saved file must also find every shown story empty.
    const auto reopened = Document::open(out);
    for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : reopened->shownStories(kind))
            EXPECT_EQ(reopened->storyText(ref), "");

    // The output may keep problems the input already had, but may not add new ones.
    const auto problemsBefore = before.problems();
    for (const auto& problem : after.problems())
        EXPECT_NE(std::find(problemsBefore.begin(), problemsBefore.end(), problem), problemsBefore.end()) << problem;

    // Entries are compared as ZipFile::readRaw returns them. Every part outside the edited set
    // must already exist in the input and keep exactly its input bytes.
    const auto rawIn = ZipFile::readRaw(in), rawOut = ZipFile::readRaw(out);
    for (const auto& [name, bytes] : rawOut) {
        const bool edited = cleared.count(name) || name == "[Content_Types].xml" || name == "_rels/.rels"
            || std::any_of(cleared.begin(), cleared.end(), [&](const std::string& p) { return relsOf(p) == name; });
        if (!edited) {
            ASSERT_TRUE(rawIn.count(name)) << "new part " << name;
            EXPECT_EQ(bytes, rawIn.at(name)) << name << " changed";
        }
    }
    // A part may be dropped only if it is media, a signature, an embedding or a relationships
    // part; any other missing part fails as lost.
    for (const auto& [name, bytes] : rawIn) {
        if (!rawOut.count(name)) {
            EXPECT_TRUE(name.find("media/") != std::string::npos || name.find("_xmlsignatures") != std::string::npos
                || name.find("embeddings/") != std::string::npos || name.find("_rels/") != std::string::npos)
                << "lost " << name;
        }
    }
}

// The index prefix keeps names unique. Every character that is not alphanumeric becomes '_',
// because gtest accepts only such names, e.g. row 3 "a/b.docx" is named "3_a_b_docx".
INSTANTIATE_TEST_SUITE_P(Real, Corpus, ::testing::ValuesIn(manifest()), [](const auto& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
