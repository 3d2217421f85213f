// Every real Word 97 document the engine takes: headers and footers emptied on all pages, and
// nothing else changed, as independent readers see it.
#include "BinaryDocument.h"
#include "CompoundFile.h"
#include "FileBytes.h"
#include "LittleEndian.h"
#include "OfficeArtContent.h"
#include "OleFileStreams.h"
#include "Plc.h"
#include "RealCorpus.h"
#include "TempDir.h"
#include "WordParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

using engine::StoryKind;
using word97::BinaryDocument;

namespace {

// Returns what the command writes to standard output; callers add 2>&1 to capture errors too. A
// failed popen gives an empty string. pclose, as the deleter, closes the pipe on every exit path.
std::string run(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer {};
    // fread returns 0 at end of stream or on error, which ends the loop.
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

// Single-quotes a path for the shell. Each embedded quote becomes close, escaped quote, reopen:
// it's turns into 'it'\''s'.
std::string quoted(const std::string& path)
{
    std::string out = "'";
    for (const char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::vector<std::string> wordDocuments()
{
    std::vector<std::string> found;
    // Every regular file under the corpus folder whose extension is exactly .doc or .dot; the
    // comparison is case-sensitive, so .DOC is skipped.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RealCorpus::folder())) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".doc" || ext == ".dot"))
            found.push_back(entry.path().string());
    }
    // Sorting gives a fixed order of visits, so the same output file is overwritten in the same
    // order every run.
    std::sort(found.begin(), found.end());
    return found;
}

// True as soon as any shown header or footer would be refused; the third clearRefusal argument is
// false here, while firstPageOnly passes true.
bool refusesSomeStory(const BinaryDocument& document, bool keepPageNumbers = false)
{
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : document.shownStories(kind))
            if (!document.clearRefusal(ref, keepPageNumbers, false).empty())
                return true;
    return false;
}

// Splits on '\n' and keeps empty pieces. Because the loop runs while at <= size, "a\nb\n" gives a,
// b and a final empty line, and an empty text gives one empty line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        // min turns the npos of a missing newline into the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// What antiword prints before the header text boxes, which it prints last, after a rule.
std::string beforeHeaderTextBoxes(const std::string& text, const WordParts& parts)
{
    // When the header text box part counts at most 1, nothing is cut and the text comes back
    // whole.
    if (parts.count(word97::Fib::HeaderTextBoxes) <= 1)
        return text;
    const auto all = lines(text);
    std::size_t rule = all.size();
    // The last line that is the rule, ignoring leading spaces, decides the cut, so an earlier rule
    // in the body does not shorten the comparison.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        const std::size_t begin = line.find_first_not_of(' ');
        if (begin != std::string::npos && line.substr(begin) == "-----------------------")
            rule = i;
    }
    std::string kept;
    // Each kept line gets its newline back; with no rule found, every line is kept.
    for (std::size_t i = 0; i < rule; ++i)
        kept += all[i] + "\n";
    return kept;
}

// Only the main stream and the table stream differ, and the body reads the same to another
// reader of Word 97 files: its text, its fields, its shapes and text boxes.
void expectOnlyTheStoriesChanged(const std::string& python, const std::string& path, const std::string& out)
{
    // Both files are read by the Python olefile reader, so this check does not rest on the
    // engine's own compound file parser.
    const auto read = OleFileStreams::read(python, { path, out });
    ASSERT_EQ(read.size(), 2u);
    const OleFileStreams& before = read[0];
    const OleFileStreams& after = read[1];
    // Only the output must read without failure.
    ASSERT_EQ(after.failure, "");
    ASSERT_EQ(before.streams.size(), after.streams.size());
    // Apart from the main stream and the two table streams, every stream must come out
    // byte-identical; at() throws, and so fails the test, if the output lacks a stream by that
    // name.
    for (const auto& [name, bytes] : before.streams) {
        if (name != "WordDocument" && name != "0Table" && name != "1Table") {
            EXPECT_EQ(after.streams.at(name), bytes) << name;
        }
    }
    const auto partsBefore = WordParts::of(before), partsAfter = WordParts::of(after);
    ASSERT_TRUE(partsBefore && partsAfter);
    using word97::Fib;
    // The text of the body, footnotes, comments, endnotes and text boxes must be unchanged, so
    // only the header parts may differ.
    for (const Fib::Part part : { Fib::Text, Fib::Footnotes, Fib::Comments, Fib::Endnotes, Fib::TextBoxes })
        EXPECT_TRUE(partsAfter->text(part) == partsBefore->text(part)) << "part " << part;
    // The body's fields, shapes, text boxes and their fields and breaks, and its OLE controls.
    for (const std::size_t index : { 16, 40, 56, 57, 75, 85 })
        EXPECT_EQ(partsAfter->structure(index), partsBefore->structure(index)) << "structure " << index;
    // Both antiword outputs are cut before the header text boxes it prints last, because those are
    // what the edit changes.
    EXPECT_EQ(beforeHeaderTextBoxes(run("antiword " + quoted(out) + " 2>&1"), *partsAfter),
        beforeHeaderTextBoxes(run("antiword " + quoted(path) + " 2>&1"), *partsBefore));
}

// Whether `part`'s lines are some of `whole`'s, in the same order.
bool linesKeptFrom(const std::string& part, const std::string& whole)
{
    // A greedy subsequence match: each kept line is searched for from just after the previous
    // match. "1" in "Page\n1" matches, but "1\nPage" does not, because Page would have to come
    // after 1.
    const auto kept = lines(part), all = lines(whole);
    std::size_t at = 0;
    for (const std::string& line : kept) {
        while (at < all.size() && all[at] != line)
            ++at;
        // Running off the end of the whole text means this line, or its order, was not kept.
        if (at == all.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

TEST(BinaryDocumentCorpus, AllPagesEmptiesTheStoriesAndChangesNothingElse)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto python = OleFileStreams::interpreter();
    ASSERT_TRUE(python) << "python3 with olefile is needed (scripts/install-deps installs it)";
    TempDir dir;
    int edited = 0;
    for (const std::string& path : wordDocuments()) {
        SCOPED_TRACE(path);
        std::unique_ptr<BinaryDocument> document;
        try {
            document = BinaryDocument::open(path);
        } catch (const engine::EngineError&) {
            continue; // not a Word 97 document, or one declined: the refusal tests cover those
        }
        // A document with any refused story is skipped whole, so every document that reaches
        // saveAs has all its shown headers and footers cleared.
        if (refusesSomeStory(*document))
            continue;
        // Every document writes to the same output path, overwriting the one before.
        const std::string out = dir.file("out.doc");
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : document->shownStories(kind))
                document->clearStory(ref);
        // An ASSERT here ends the whole test on the first failed save, so later documents are not
        // tried.
        ASSERT_NO_THROW(document->saveAs(out));
        ++edited;

        const auto result = BinaryDocument::open(out);
        // Reopening the output checks that it still parses and keeps every section.
        ASSERT_EQ(result->sectionCount(), document->sectionCount());
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : result->shownStories(kind))
                EXPECT_EQ(result->storyText(ref), "") << "section " << ref.section;

        expectOnlyTheStoriesChanged(*python, path, out);
    }
    // A lower bound, so the test cannot pass while skipping almost every document.
    EXPECT_GE(edited, 15);
}

TEST(BinaryDocumentCorpus, KeptPageNumbersAreAllThatStays)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto python = OleFileStreams::interpreter();
    ASSERT_TRUE(python) << "python3 with olefile is needed (scripts/install-deps installs it)";
    TempDir dir;
    int edited = 0, kept = 0;
    for (const std::string& path : wordDocuments()) {
        SCOPED_TRACE(path);
        std::unique_ptr<BinaryDocument> document;
        try {
            document = BinaryDocument::open(path);
        } catch (const engine::EngineError&) {
            continue;
        }
        // Refusals are checked with page numbers kept, which can decline stories that a plain
        // clear accepts, as the tables and frames test shows.
        if (refusesSomeStory(*document, true))
            continue;
        // A second, untouched copy is opened because document is edited in place and can no longer
        // tell what its stories held.
        const auto original = BinaryDocument::open(path);
        const std::string out = dir.file("out.doc");
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : document->shownStories(kind))
                document->clearStory(ref, true);
        ASSERT_NO_THROW(document->saveAs(out));
        ++edited;

        const auto result = BinaryDocument::open(out);
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : result->shownStories(kind)) {
                SCOPED_TRACE("section " + std::to_string(ref.section));
                const std::string text = result->storyText(ref);
                // A story that printed no page number must come out empty. One that did must still
                // print it, be non-empty, keep only lines of the original in their order, and
                // carry nothing but fields.
                if (!original->storyPrintsPageNumber(ref)) {
                    EXPECT_EQ(text, "");
                    continue;
                }
                ++kept;
                EXPECT_TRUE(result->storyPrintsPageNumber(ref));
                EXPECT_NE(text, "");
                EXPECT_TRUE(linesKeptFrom(text, original->storyText(ref))) << text;
                for (const std::string& feature : result->storyFeatures(ref))
                    EXPECT_EQ(feature.rfind("field ", 0), 0u) << feature;
            }
        expectOnlyTheStoriesChanged(*python, path, out);
    }
    EXPECT_GE(edited, 14);
    EXPECT_GE(kept, 10);
}

TEST(BinaryDocumentCorpus, PageNumbersInTablesAndFramesAreDeclined)
{
    CLERESTINE_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        const char* cause;
    };
    const Case cases[] = {
        { "node-word-extractor/test07.doc", "a page number stands in a frame" },
        { "poi/PageSpecificHeadFoot.doc", "a page number stands in a table" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto document = BinaryDocument::open(RealCorpus::folder() + "/" + c.file);
        std::string why;
        // Only the first refusal is kept, headers before footers, so the expected cause is that of
        // the first declined story.
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : document->shownStories(kind))
                if (why.empty())
                    why = document->clearRefusal(ref, true, false);
        EXPECT_EQ(why, c.cause);
        // Without the page numbers kept, the same document is emptied.
        EXPECT_FALSE(refusesSomeStory(*document));
    }
}

namespace {

// First page only as a run does it: one pass per kind, each saved and read again.
std::unique_ptr<BinaryDocument> firstPageOnly(const std::string& path, const std::vector<StoryKind>& kinds,
    bool keepPageNumbers, const std::string& out, std::string& why)
{
    // Each kind starts from the file the previous pass saved, so with both kinds the footer pass
    // opens the file whose headers were already edited. A refusal at either check sets why and
    // returns null; otherwise the last saved file is reopened.
    std::string from = path;
    for (const StoryKind kind : kinds) {
        auto document = BinaryDocument::open(from);
        why = document->firstPageRefusal(0, kind, keepPageNumbers);
        if (!why.empty())
            return nullptr;
        // The first-page setting of section 0 is switched on before its First slot is cleared.
        document->setDifferentFirstPage(0, kind, keepPageNumbers);
        const engine::StoryRef first { 0, kind, engine::StorySlot::First };
        why = document->clearRefusal(first, keepPageNumbers, true);
        if (!why.empty())
            return nullptr;
        document->clearStory(first, keepPageNumbers, true);
        document->saveAs(out);
        // From here on, the next pass opens the file just written, not the corpus original.
        from = out;
    }
    return BinaryDocument::open(out);
}

} // namespace

TEST(BinaryDocumentCorpus, FirstPageOnlyBlanksPageOneAndKeepsEveryOtherPage)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto python = OleFileStreams::interpreter();
    ASSERT_TRUE(python) << "python3 with olefile is needed (scripts/install-deps installs it)";
    TempDir dir;
    struct Mode {
        std::vector<StoryKind> removed;
        bool keepPageNumbers;
    };
    const Mode modes[] = { { { StoryKind::Header }, false }, { { StoryKind::Footer }, false },
        { { StoryKind::Header, StoryKind::Footer }, false }, { { StoryKind::Header, StoryKind::Footer }, true } };
    // edited counts pairs of document and mode, so with four modes it can exceed the number of
    // documents.
    int edited = 0, titlePageTurnedOn = 0, pageOneKeptItsNumber = 0;
    for (const std::string& path : wordDocuments()) {
        std::unique_ptr<BinaryDocument> original;
        try {
            original = BinaryDocument::open(path);
        } catch (const engine::EngineError&) {
            continue;
        }
        for (const Mode& mode : modes) {
            const auto& removed = mode.removed;
            // A trace label; each mode removes either one kind or both.
            const char* kinds = removed.size() == 2 ? " both"
                : removed[0] == StoryKind::Header   ? " headers"
                                                    : " footers";
            SCOPED_TRACE(path + kinds + (mode.keepPageNumbers ? " keeping page numbers" : ""));
            const std::string out = dir.file("first.doc");
            std::string why;
            const auto result = firstPageOnly(path, removed, mode.keepPageNumbers, out, why);
            // A refused document is skipped for this mode only; the other modes still run.
            if (!result)
                continue;
            ++edited;
            // Counts edits where section 0 had no different first page before, so the edit had to
            // switch it on.
            titlePageTurnedOn += original->differentFirstPage(0) ? 0 : 1;
            ASSERT_EQ(result->sectionCount(), original->sectionCount());
            EXPECT_TRUE(result->differentFirstPage(0));
            // Only section 0 is edited, so every later section keeps its first-page setting.
            for (int s = 1; s < original->sectionCount(); ++s)
                EXPECT_EQ(result->differentFirstPage(s), original->differentFirstPage(s));
            for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
                const engine::StoryRef pageOne { 0, kind, engine::StorySlot::First };
                const bool gone = std::find(removed.begin(), removed.end(), kind) != removed.end();
                // What page one showed before the edit: the First story if section 0 already had a
                // different first page, otherwise the Default one.
                const engine::StoryRef shownBefore { 0, kind,
                    original->differentFirstPage(0) ? engine::StorySlot::First : engine::StorySlot::Default };
                // If page numbers are kept, a removed kind whose page one printed a number must
                // still print it, using only lines of the old text. Otherwise page one is empty
                // when its kind was removed, and unchanged from what was shown when not.
                if (gone && mode.keepPageNumbers && original->storyPrintsPageNumber(shownBefore)) {
                    ++pageOneKeptItsNumber;
                    EXPECT_TRUE(result->storyPrintsPageNumber(pageOne));
                    EXPECT_TRUE(linesKeptFrom(result->storyText(pageOne), original->storyText(shownBefore)));
                } else {
                    EXPECT_EQ(result->storyText(pageOne), gone ? "" : original->storyText(shownBefore));
                }
                for (const auto& ref : result->shownStories(kind)) {
                    // Every other shown story, in any section, must equal the original's story at
                    // the same reference.
                    if (!(ref == pageOne)) {
                        EXPECT_EQ(result->storyText(ref), original->storyText(ref)) << "section " << ref.section;
                    }
                }
            }
            expectOnlyTheStoriesChanged(*python, path, out);
        }
    }
    // Lower bounds for how many edits ran, how many switched the first page on, and how many kept
    // a page-one number.
    EXPECT_GE(edited, 80);
    EXPECT_GE(titlePageTurnedOn, 65);
    EXPECT_GE(pageOneKeptItsNumber, 3);
}

TEST(BinaryDocumentCorpus, UnchangedDocumentIsSavedByteForByte)
{
    CLERESTINE_REQUIRE_CORPUS();
    TempDir dir;
    const std::string path = RealCorpus::folder() + "/poi/NoHeadFoot.doc";
    auto document = BinaryDocument::open(path);
    // Clearing every shown story of this file must change nothing, and saveAs must then reproduce
    // the input byte for byte.
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : document->shownStories(kind))
            document->clearStory(ref);
    document->saveAs(dir.file("out.doc"));
    EXPECT_EQ(FileBytes::read(dir.file("out.doc")), FileBytes::read(path));
}

TEST(BinaryDocumentCorpus, RefusalsNameTheirCause)
{
    CLERESTINE_REQUIRE_CORPUS();
    using Kind = engine::EngineError::Kind;
    struct Case {
        const char* file;
        Kind kind;
        const char* cause;
    };
    const Case cases[] = {
        { "poi/password_password_cryptoapi.doc", Kind::Encrypted, "encrypted" },
        { "poi/Word6_sections2.doc", Kind::Unsupported, "Word 6 or Word 95 document, older than Word 97" },
        { "node-word-extractor/badfile-01-bad-header.doc", Kind::Damaged, "compound file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            BinaryDocument::open(RealCorpus::folder() + "/" + c.file);
            // Reached only if open did not throw, that is, if the file was accepted.
            ADD_FAILURE() << "opened";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            // The message must name both the cause and the file's corpus path.
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

// A real document with one word of its table stream changed.
std::string withTableWord(const std::string& file, std::size_t structure, std::size_t offset, std::uint32_t value)
{
    // Finds the table stream through the FIB, writes the 32-bit little-endian value at the start
    // of structure `structure` plus `offset`, and returns the rebuilt compound file. For example,
    // structure 85 with offset 20 writes at that structure's fc + 20.
    auto compound = word97::CompoundFile::parse(FileBytes::read(RealCorpus::folder() + "/" + file));
    std::string why;
    const auto main = compound->stream("WordDocument");
    const auto fib = word97::Fib::parse(*main, why);
    std::string table = *compound->stream(fib->tableStreamName());
    word97::putLe32(table, fib->pair(structure).fc + offset, value);
    EXPECT_EQ(compound->replaceStream(fib->tableStreamName(), table), "");
    return compound->bytes();
}

// The travel form's one OLE control belongs to no part; one in the header document, or a list laid
// out otherwise, is declined when the document is opened.
TEST(BinaryDocumentCorpus, OleControlsOutsideTheHeadersStayAndOthersAreDeclined)
{
    CLERESTINE_REQUIRE_CORPUS();
    constexpr const char* file
        = "poi/au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc";
    // 85 is the last index the body comparison checks, the one its comment calls OLE controls.
    const std::size_t plcocx = 85;
    EXPECT_NO_THROW(BinaryDocument::open(RealCorpus::folder() + "/" + file));
    struct Case {
        std::size_t offset;
        std::uint32_t value;
        const char* cause;
    };
    const Case cases[] = {
        { 4 + 16, 2, "OLE control stands in a header or footer" }, // the control's part: the header document
        { 4 + 16, 8, "OLE control stands in a header or footer" }, // its text boxes
        { 0, 2, "not laid out as this engine knows it" }, // two controls counted, one there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        try {
            // Each altered copy must be refused as soon as it is opened, with an Unsupported error
            // naming the cause.
            BinaryDocument::fromBytes(file, withTableWord(file, plcocx, c.offset, c.value));
            ADD_FAILURE() << "opened";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), engine::EngineError::Kind::Unsupported);
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        }
    }
}

TEST(BinaryDocumentCorpus, HeaderShapesThatCannotGoConsistentlyAreDeclinedBeforeAnythingChanges)
{
    CLERESTINE_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::size_t structure, offset; // the word changed: in the header shape or text box table
        std::uint32_t value;
        const char* cause;
    };
    // test16's header shape table lists 3 positions and 2 shapes; its text box table 4 and 3.
    const Case cases[] = {
        { "poi/watermark.doc", 41, 8, 4000, "missing from the header drawing" },
        { "node-word-extractor/test16.doc", 41, 12 + 26, 2050, "place the same shape" },
        { "node-word-extractor/test16.doc", 58, 16, 2, "linked or reused" },
        { "node-word-extractor/test16.doc", 58, 16 + 14, 4000, "names another shape" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // The altered bytes are opened from memory; nothing is written to disk.
        const std::string bytes = withTableWord(c.file, c.structure, c.offset, c.value);
        const auto document = BinaryDocument::fromBytes(c.file, bytes);
        std::string why;
        // Takes the first refusal among the headers; the expected cause need only appear within
        // it.
        for (const auto& ref : document->shownStories(StoryKind::Header))
            if (why.empty())
                why = document->clearRefusal(ref, false, false);
        EXPECT_NE(why.find(c.cause), std::string::npos) << why;
        // Clearing is still tried on every header, and any throw must be Unsupported. Afterwards
        // resultBytes must equal the altered input, so a refused clear leaves nothing half
        // changed.
        for (const auto& ref : document->shownStories(StoryKind::Header))
            try {
                document->clearStory(ref);
            } catch (const engine::EngineError& e) {
                EXPECT_EQ(e.kind(), engine::EngineError::Kind::Unsupported);
            }
        EXPECT_EQ(document->resultBytes(), bytes);
    }
}

namespace {

// Every header shape's anchor entry names it and it names its entry back, and every header text
// box names a story that names it: what removing one kind's shapes must leave of the other's.
void expectHeaderShapesConsistent(const WordParts& parts, int* namedAnchors)
{
    // Reads the drawings (structure 50), the header shape anchor table (structure 41, entries of
    // 26 bytes) and, for text box shapes, the header text box story table (structure 58, entries
    // of 22 bytes).
    const auto drawings = word97::OfficeArtContent::parse(parts.structure(50));
    ASSERT_TRUE(drawings);
    const auto anchors = word97::Plc::parse(parts.structure(41), 26);
    ASSERT_TRUE(anchors);
    // One anchor entry per header shape.
    ASSERT_EQ(drawings->headerShapes().size(), anchors->data.size());
    for (std::size_t i = 0; i < anchors->data.size(); ++i) {
        // The first 32-bit word of each anchor entry is the shape id looked up in the header
        // drawing.
        const auto* shape = drawings->headerShape(word97::le32(anchors->data[i], 0));
        ASSERT_NE(shape, nullptr) << i;
        // Files not written by Word may leave the anchor's index out.
        if (shape->anchor != -1) {
            EXPECT_EQ(shape->anchor, static_cast<std::int32_t>(i));
            ++*namedAnchors;
        }
        // Each anchor position must lie inside the header part.
        EXPECT_LT(anchors->cps[i], parts.count(word97::Fib::Headers));
        if (!shape->textBox)
            continue;
        const auto stories = word97::Plc::parse(parts.structure(58), 22);
        ASSERT_TRUE(stories);
        // The story number is the high 16 bits of the shape's first text id and counts from 1.
        // Story s is described by entry s - 1, whose word at byte 14 must be this shape's id: text
        // id 0x00020000 gives story 2, checked against entry 1.
        const std::uint32_t story = shape->textIds.at(0) >> 16;
        ASSERT_GE(story, 1u);
        ASSERT_LT(story, stories->data.size());
        EXPECT_EQ(word97::le32(stories->data[story - 1], 14), shape->id);
        // The story's position must not pass the count of the header text box part.
        EXPECT_LE(stories->cps[story], parts.count(word97::Fib::HeaderTextBoxes));
    }
}

} // namespace

TEST(BinaryDocumentCorpus, OneKindsShapesGoAndTheOtherKindsStayConsistent)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto python = OleFileStreams::interpreter();
    ASSERT_TRUE(python) << "python3 with olefile is needed (scripts/install-deps installs it)";
    TempDir dir;
    int namedBefore = 0, namedAfter = 0;
    // Each file is edited twice, emptying first its headers and then its footers, each time from
    // the corpus original.
    for (const char* file : { "poi/test-fields.doc", "poi/TestShiftJIS.doc", "node-word-extractor/test16.doc",
             "tika/testControlCharacters.doc", "tika/test_TIKA-1251.doc", "poi/watermark.doc" })
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            SCOPED_TRACE(std::string(file) + (kind == StoryKind::Header ? " headers" : " footers"));
            const std::string path = RealCorpus::folder() + "/" + file, out = dir.file("out.doc");
            const auto document = BinaryDocument::open(path);
            for (const auto& ref : document->shownStories(kind))
                document->clearStory(ref);
            ASSERT_NO_THROW(document->saveAs(out));
            const auto read = OleFileStreams::read(*python, { path, out });
            ASSERT_EQ(read.size(), 2u);
            const auto before = WordParts::of(read[0]), after = WordParts::of(read[1]);
            ASSERT_TRUE(before && after);
            // Both the original and the result must be consistent; the named-anchor counts add up
            // over all twelve runs.
            expectHeaderShapesConsistent(*before, &namedBefore);
            expectHeaderShapesConsistent(*after, &namedAfter);
            const auto result = BinaryDocument::open(out);
            // The emptied kind must be left with no features in any shown story.
            for (const auto& ref : result->shownStories(kind))
                EXPECT_EQ(result->storyFeatures(ref), std::vector<std::string>());
        }
    // Of the shapes left after emptying one kind, anchors after a removed one were renumbered.
    EXPECT_GE(namedBefore, 30);
    EXPECT_GE(namedAfter, 8);
}
