// What the engine reads from an OpenDocument text: which master page page 1 uses, the bands each
// master page shows, and what they hold, in a package and in a flat document alike.
#include "OdfDocument.h"
#include "SampleFile.h"

#include <gtest/gtest.h>

namespace {

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

// Each test runs once for each SampleForm, package and flat, so every expectation must hold for
// both encodings of the same sample.
class OdfRead : public ::testing::TestWithParam<SampleForm> {
protected:
    // Writes the sample into the fixture's folder in the current form, then opens the written
    // file.
    std::unique_ptr<odf::OdfDocument> open(const OdfSample& sample)
    {
        return odf::OdfDocument::open(writeSample(m_dir, sample, GetParam()));
    }
    TempDir m_dir;
};

// A null masterPage writes no master-page name at all, while "" writes an empty one. The fourth
// field records which of the two was given, and the inheritance cases below depend on that
// difference.
OdfSample::Style style(const std::string& name, const std::string& parent, const char* masterPage,
    bool automatic = true, const std::string& family = "paragraph")
{
    return { name, parent, masterPage ? masterPage : "", masterPage != nullptr, automatic, family };
}

TEST_P(OdfRead, PageOneUsesTheMasterPageItsFirstParagraphOrTableNames)
{
    struct Case {
        const char* what;
        std::vector<OdfSample::Style> styles;
        std::string body;
        const char* firstPage;
    };
    // This paragraph names style L, which resolves to Landscape only in the cases that define L.
    const std::string landscape = "<text:p text:style-name=\"L\">x</text:p>";
    // Only a top-level paragraph or table decides page 1. Deleted text in tracked changes,
    // sequence declarations and paragraphs inside table cells are passed over. A style with no
    // master page of its own looks to its parent, but an empty name stops that search.
    const std::vector<Case> cases {
        { "no master page named", {}, "<text:p>x</text:p>" + landscape, "Standard" },
        { "its automatic style", { style("L", "", "Landscape") }, landscape, "Landscape" },
        { "inherited from a common style", { style("P1", "Title", nullptr), style("Title", "", "Landscape", false) },
            "<text:p text:style-name=\"P1\">x</text:p>", "Landscape" },
        { "an empty name stops the inheritance", { style("P1", "Title", ""), style("Title", "", "Landscape", false) },
            "<text:p text:style-name=\"P1\">x</text:p>", "Standard" },
        { "a table first", { style("T", "", "Landscape", true, "table") },
            "<table:table table:style-name=\"T\"><table:table-row><table:table-cell><text:p>c</text:p>"
            "</table:table-cell></table:table-row></table:table><text:p>x</text:p>",
            "Landscape" },
        { "a name written with a character reference", { style("R\xC3\xA9sum\xC3\xA9", "", "Landscape") },
            "<text:p text:style-name=\"R&#233;sum&#xE9;\">x</text:p>", "Landscape" },
        { "inside a section and a list", { style("L", "", "Landscape") },
            "<text:section text:name=\"S\"><text:list><text:list-item>" + landscape
                + "</text:list-item></text:list></text:section>",
            "Landscape" },
        { "deleted text and declarations before it", { style("L", "", "Landscape") },
            "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>" + landscape
                + "</text:deletion></text:changed-region></text:tracked-changes><text:sequence-decls/>"
                  "<text:p>x</text:p>"
                + landscape,
            "Standard" },
        { "a paragraph in a table cell does not count", { style("L", "", "Landscape") },
            "<table:table><table:table-row><table:table-cell>" + landscape
                + "</table:table-cell></table:table-row></table:table>",
            "Standard" },
    };
    // Each case starts from a fresh letter sample, so styles and body from earlier cases cannot
    // carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdfSample sample = OdfSample::letter();
        sample.styles = c.styles;
        sample.body = c.body;
        const auto document = open(sample);
        // masterPageName(0) is page 1's page style. The section count is expected to be 2 in every
        // case, whatever page 1 uses.
        EXPECT_EQ(document->masterPageName(0), c.firstPage);
        EXPECT_EQ(document->sectionCount(), 2);
    }
}

TEST_P(OdfRead, StoriesShownByEachMasterPageWithTheirText)
{
    const auto document = open(OdfSample::letter());
    EXPECT_EQ(document->masterPageName(1), "Landscape");
    // Master 0 lists its even header before its default one; master 1 has only a default header.
    EXPECT_EQ(document->shownStories(StoryKind::Header),
        (std::vector<StoryRef> { { 0, StoryKind::Header, StorySlot::Even },
            { 0, StoryKind::Header, StorySlot::Default }, { 1, StoryKind::Header, StorySlot::Default } }));
    EXPECT_EQ(document->shownStories(StoryKind::Footer),
        (std::vector<StoryRef> {
            { 0, StoryKind::Footer, StorySlot::Default }, { 1, StoryKind::Footer, StorySlot::Default } }));
    EXPECT_FALSE(document->differentFirstPage(0));
    EXPECT_EQ(document->storyText({ 0, StoryKind::Header, StorySlot::Even }), "HEADEVEN");
    // A first page without its own band shows style:header.
    EXPECT_EQ(document->storyText({ 0, StoryKind::Header, StorySlot::First }), "HEADODD");
    const StoryRef footer { 0, StoryKind::Footer, StorySlot::Default };
    // The footer's two paragraphs read as one string joined by a newline.
    EXPECT_EQ(document->storyText(footer), "Page 1 of 2\nFOOTNOTE");
    // The page-number and page-count fields are reported under the names PAGE and NUMPAGES.
    EXPECT_EQ(document->storyFeatures(footer), (std::vector<std::string> { "field PAGE", "field NUMPAGES" }));
    EXPECT_TRUE(document->storyPrintsPageNumber(footer));
    // Landscape's footer prints no page number.
    EXPECT_FALSE(document->storyPrintsPageNumber({ 1, StoryKind::Footer, StorySlot::Default }));
    EXPECT_EQ(document->protection(), engine::Protection::None);
}

// As LibreOffice lays them out: style:display="false" hides nothing, and a first-page band of one
// kind sets page 1 apart for both, the other kind then showing nothing there.
TEST_P(OdfRead, BandsAreReadAsLibreOfficeLaysThemOut)
{
    OdfSample sample = OdfSample::letter();
    // The bands are, in order: a default header, a left header flagged true, a first header
    // written under the loext prefix, and a footer. The flagged left header is still shown as the
    // even story.
    sample.masterPages[0].bands
        = { { "header", OdfSample::paragraph("HEADODD") }, { "header-left", OdfSample::paragraph("OLDLEFT"), true },
              { "header-first", OdfSample::paragraph("HEADFIRST"), false, "loext" },
              { "footer", OdfSample::paragraph("FOOT") } };
    // On Landscape, the default header flagged true is still read, header-first sets page 1 apart,
    // and the footer holds only an image frame.
    sample.masterPages[1].bands
        = { { "header", OdfSample::paragraph("LANDHEAD"), true }, { "header-first", OdfSample::paragraph("LANDFIRST") },
              { "footer",
                  "<text:p><draw:frame draw:name=\"logo\"><draw:image xlink:href=\"Pictures/logo.png\"/></draw:frame>"
                  "</text:p>" } };
    const auto document = open(sample);
    // First stories come first in each master page's list. Master 0 lists a first footer too,
    // although it defines no footer-first band.
    EXPECT_EQ(document->shownStories(StoryKind::Header),
        (std::vector<StoryRef> { { 0, StoryKind::Header, StorySlot::First }, { 0, StoryKind::Header, StorySlot::Even },
            { 0, StoryKind::Header, StorySlot::Default }, { 1, StoryKind::Header, StorySlot::First },
            { 1, StoryKind::Header, StorySlot::Default } }));
    EXPECT_EQ(document->shownStories(StoryKind::Footer),
        (std::vector<StoryRef> { { 0, StoryKind::Footer, StorySlot::First },
            { 0, StoryKind::Footer, StorySlot::Default }, { 1, StoryKind::Footer, StorySlot::First },
            { 1, StoryKind::Footer, StorySlot::Default } }));
    EXPECT_TRUE(document->differentFirstPage(0, StoryKind::Header));
    // Of master 0's two kinds, only the header has its own first band; the footer's first slot is
    // listed but reports false here.
    EXPECT_FALSE(document->differentFirstPage(0, StoryKind::Footer));
    EXPECT_TRUE(document->differentFirstPage(1));
    EXPECT_EQ(document->storyText({ 0, StoryKind::Header, StorySlot::Even }), "OLDLEFT");
    EXPECT_EQ(document->storyText({ 0, StoryKind::Header, StorySlot::First }), "HEADFIRST");
    // The first footer on master 0 reads as empty, not as the default footer, unlike the first
    // header's fallback in the letter sample.
    EXPECT_EQ(document->storyText({ 0, StoryKind::Footer, StorySlot::First }), "");
    EXPECT_EQ(document->storyText({ 1, StoryKind::Header, StorySlot::Default }), "LANDHEAD");
    // A footer holding only an image frame reports the single feature picture.
    EXPECT_EQ(
        document->storyFeatures({ 1, StoryKind::Footer, StorySlot::Default }), std::vector<std::string> { "picture" });
}

TEST_P(OdfRead, FormProtectionIsRead)
{
    OdfSample sample = OdfSample::letter();
    // ProtectForm set to true in settings reads as Protection::Forms; set to false, it reads as
    // None.
    sample.settings
        = "<config:config-item config:name=\"ProtectForm\" config:type=\"boolean\">true</config:config-item>";
    EXPECT_EQ(open(sample)->protection(), engine::Protection::Forms);
    sample.settings
        = "<config:config-item config:name=\"ProtectForm\" config:type=\"boolean\">false</config:config-item>";
    EXPECT_EQ(open(sample)->protection(), engine::Protection::None);
}

// Instantiates every OdfRead test for both forms, each named after nameOf of its form.
INSTANTIATE_TEST_SUITE_P(Forms, OdfRead, ::testing::Values(SampleForm::Package, SampleForm::Flat),
    [](const auto& info) { return std::string(nameOf(info.param)); });

} // namespace
