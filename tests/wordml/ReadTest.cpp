// What the engine reads of a Word 2003 XML document (sections, which story each slot shows, what
// a story holds, protection), and what it refuses, by name and kind, leaving the file as it was.
#include "FileBytes.h"
#include "TempDir.h"
#include "WordMlDocument.h"
#include "WordMlSamples.h"

#include <gtest/gtest.h>

namespace {

using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;
using Kind = EngineError::Kind;

// The file is always named d.doc, and the refusal tests expect error messages to quote that path.
std::unique_ptr<wordml::WordMlDocument> opened(const TempDir& dir, const std::string& bytes)
{
    const std::string path = dir.file("d.doc");
    FileBytes::write(path, bytes);
    return wordml::WordMlDocument::open(path);
}

TEST(WordMlRead, SlotsResolveToTheirSectionsOwnOrAnEarlierOnes)
{
    TempDir dir;
    const auto document = opened(dir, WordMlSamples::facingTitle());
    ASSERT_EQ(document->sectionCount(), 2);
    EXPECT_TRUE(document->evenAndOddHeaders());
    EXPECT_TRUE(document->differentFirstPage(0));
    EXPECT_FALSE(document->differentFirstPage(1));
    // Section 0 sets a different first page, so it lists a First slot; section 1 lists only Even
    // and Default.
    const std::vector<StoryRef> headers = document->shownStories(StoryKind::Header);
    const std::vector<StoryRef> expected { { 0, StoryKind::Header, StorySlot::First },
        { 0, StoryKind::Header, StorySlot::Even }, { 0, StoryKind::Header, StorySlot::Default },
        { 1, StoryKind::Header, StorySlot::Even }, { 1, StoryKind::Header, StorySlot::Default } };
    EXPECT_EQ(headers, expected);
    // Section 1 has no even header of its own, so it shows section 0's H1EVEN. Its default header
    // is its own H2ODD. Its default footer shows section 0's text, and its even footer resolves to
    // empty text.
    const struct {
        StoryRef ref;
        const char* text;
    } cases[] = {
        { { 0, StoryKind::Header, StorySlot::First }, "H1FIRST" },
        { { 0, StoryKind::Header, StorySlot::Default }, "H1ODD" },
        { { 1, StoryKind::Header, StorySlot::Even }, "H1EVEN" },
        { { 1, StoryKind::Header, StorySlot::Default }, "H2ODD" },
        { { 1, StoryKind::Footer, StorySlot::Default }, "Page 1 of 2\nF1ODD" },
        { { 1, StoryKind::Footer, StorySlot::Even }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(document->storyText(c.ref), c.text) << c.ref.section << " " << static_cast<int>(c.ref.slot);
    // The inherited footer reports its table and both page fields.
    EXPECT_EQ(document->storyFeatures({ 1, StoryKind::Footer, StorySlot::Default }),
        (std::vector<std::string> { "table", "field PAGE", "field NUMPAGES" }));
    // Index 2 is past the two sections.
    EXPECT_THROW(document->storyText({ 2, StoryKind::Header, StorySlot::Default }), EngineError);
}

TEST(WordMlRead, ProtectionIsReadAndOnlyAPasswordStopsTheEdits)
{
    // Only readOnly and trackedChanges carry a password.
    const struct {
        const char* edit;
        bool password;
        engine::Protection protection;
    } cases[] = {
        { "forms", false, engine::Protection::Forms },
        { "readOnly", true, engine::Protection::ReadOnly },
        { "comments", false, engine::Protection::Comments },
        { "trackedChanges", true, engine::Protection::TrackedChanges },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        TempDir dir;
        const auto document = opened(dir, WordMlSamples::protectedDocument(c.edit, c.password));
        EXPECT_EQ(document->protection(), c.protection);
        EXPECT_EQ(document->protectionNeedsPassword(), c.password);
        if (c.password) {
            // ADD_FAILURE runs only when unprotect returns. A refusal must be PasswordProtected
            // and must name the file's path.
            try {
                document->unprotect();
                ADD_FAILURE() << "a password was passed over";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.kind(), Kind::PasswordProtected);
                EXPECT_NE(std::string(e.what()).find(dir.file("d.doc")), std::string::npos) << e.what();
            }
        } else {
            EXPECT_NO_THROW(document->unprotect());
        }
    }
    TempDir dir;
    std::string off = WordMlSamples::protectedDocument("forms", true);
    // The replaced attribute w:enforcement="on" is 18 characters long. With enforcement off the
    // document reads as unprotected, even though a password is set.
    off.replace(off.find("w:enforcement=\"on\""), 18, "w:enforcement=\"off\"");
    EXPECT_EQ(opened(dir, off)->protection(), engine::Protection::None);
}

TEST(WordMlRead, RefusesWhatItCannotReadByNameAndKind)
{
    const std::string good = WordMlSamples::facingTitle();
    std::string noBody = WordMlSamples::noProperties();
    // Removes everything from <w:body> through </w:body>, whose 9 characters are counted in,
    // leaving no body element.
    noBody.replace(noBody.find("<w:body>"), noBody.find("</w:body>") + 9 - noBody.find("<w:body>"), "");
    // Cut short and misnested XML are Damaged. A DOCTYPE declaring an entity is Hostile. Its says
    // is empty, and find("") always matches, so only the kind and the path are checked for it. The
    // other root and other namespace cases each get one of element or namespace wrong, and are
    // NotWord, as is zero bytes.
    const struct {
        const char* name;
        std::string bytes;
        Kind kind;
        const char* says;
    } cases[] = {
        { "cut short", good.substr(0, good.size() / 2), Kind::Damaged, "not well-formed XML" },
        { "misnested", std::string(good).replace(good.find("</w:hdr>"), 8, "</w:ftr>"), Kind::Damaged,
            "not well-formed XML" },
        { "entities",
            "<?xml version=\"1.0\"?><!DOCTYPE w:wordDocument [<!ENTITY a \"aaaa\">]>"
                + good.substr(good.find("<w:wordDocument")),
            Kind::Hostile, "" },
        { "other root",
            "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"/>",
            Kind::NotWord, "not a Word 2003 XML document" },
        { "other namespace",
            "<w:wordDocument "
            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body/></w:wordDocument>",
            Kind::NotWord, "not a Word 2003 XML document" },
        { "no body", noBody, Kind::Damaged, "w:body is missing" },
        { "empty", "", Kind::NotWord, "empty" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("d.doc");
        FileBytes::write(path, c.bytes);
        try {
            // If open succeeds, the document is dropped and a failure is recorded.
            wordml::WordMlDocument::open(path);
            ADD_FAILURE() << "opened";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            // The path must appear in double quotes.
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // A refused open leaves the file's bytes as written.
        EXPECT_EQ(FileBytes::read(path), c.bytes);
    }
}

} // namespace
