// Every real Word 97 document the engine takes: headers and footers emptied on all pages, and
// nothing else changed, as independent readers see it.
#include "BinaryDocument.h"
#include "FileBytes.h"
#include "OleFileStreams.h"
#include "RealCorpus.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

using engine::StoryKind;
using word97::BinaryDocument;

namespace {

std::string run(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer {};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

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
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RealCorpus::folder())) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".doc" || ext == ".dot"))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool refusesSomeStory(const BinaryDocument& document)
{
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : document.shownStories(kind))
            if (!document.clearRefusal(ref, false, false).empty())
                return true;
    return false;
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
        if (refusesSomeStory(*document))
            continue;
        const std::string out = dir.file("out.doc");
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : document->shownStories(kind))
                document->clearStory(ref);
        ASSERT_NO_THROW(document->saveAs(out));
        ++edited;

        const auto result = BinaryDocument::open(out);
        ASSERT_EQ(result->sectionCount(), document->sectionCount());
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : result->shownStories(kind))
                EXPECT_EQ(result->storyText(ref), "") << "section " << ref.section;

        // Only the main stream and the table stream may differ.
        const auto read = OleFileStreams::read(*python, { path, out });
        ASSERT_EQ(read.size(), 2u);
        const OleFileStreams& before = read[0];
        const OleFileStreams& after = read[1];
        ASSERT_EQ(after.failure, "");
        ASSERT_EQ(before.streams.size(), after.streams.size());
        for (const auto& [name, bytes] : before.streams) {
            if (name != "WordDocument" && name != "0Table" && name != "1Table") {
                EXPECT_EQ(after.streams.at(name), bytes) << name;
            }
        }
        // The body as another reader of Word 97 files shows it is the same.
        EXPECT_EQ(run("antiword " + quoted(out) + " 2>&1"), run("antiword " + quoted(path) + " 2>&1"));
    }
    EXPECT_GE(edited, 15);
}

TEST(BinaryDocumentCorpus, UnchangedDocumentIsSavedByteForByte)
{
    CLERESTINE_REQUIRE_CORPUS();
    TempDir dir;
    const std::string path = RealCorpus::folder() + "/poi/NoHeadFoot.doc";
    auto document = BinaryDocument::open(path);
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
        { "poi/au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc",
            Kind::Unsupported, "Plcocx" },
        { "node-word-extractor/badfile-01-bad-header.doc", Kind::Damaged, "compound file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            BinaryDocument::open(RealCorpus::folder() + "/" + c.file);
            ADD_FAILURE() << "opened";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
    // A shape anchored in a header is declined before anything changes.
    auto shapes = BinaryDocument::open(RealCorpus::folder() + "/node-word-extractor/test16.doc");
    const auto header = shapes->shownStories(StoryKind::Header).front();
    EXPECT_NE(shapes->clearRefusal(header, false, false).find("shape"), std::string::npos);
    EXPECT_THROW(shapes->clearStory(header), engine::EngineError);
}
