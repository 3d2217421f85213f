// What the engine declines (Unsupported, for LibreOffice to take over) and what it refuses
// outright, each naming the file and the cause, with the document left as it was.
#include "FileBytes.h"
#include "OdfDocument.h"
#include "SampleFile.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;
using Kind = EngineError::Kind;

// The failure `action` ends in; fails the test if it ends normally.
EngineError failureOf(const std::function<void()>& action)
{
    // Returns the caught error by value, so its kind and message outlive the action. Exceptions of
    // any other type are not caught and propagate to the test.
    try {
        action();
    } catch (const EngineError& e) {
        return e;
    }
    ADD_FAILURE() << "no failure";
    // ADD_FAILURE does not abort, so a placeholder Io error with empty texts is returned, and the
    // caller's own checks then fail alongside it.
    return EngineError(Kind::Io, "", "");
}

// Holds the temporary folder each case writes its sample into before opening it.
class OdfRefusal : public ::testing::TestWithParam<SampleForm> {
protected:
    TempDir m_dir;
};

TEST_P(OdfRefusal, DeclinedEditsNameTheCauseAndChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void(OdfSample&)> shape;
        std::function<void(odf::OdfDocument&)> edit;
        const char* cause;
    };
    // Asks for page 1's page style to have a first page of its own, the edit that most cases below
    // refuse.
    const auto firstPage = [](odf::OdfDocument& d) { d.setDifferentFirstPage(0); };
    // Clears master 0's footer with the true argument, which asks for its page numbers to be kept,
    // so the page number must stand where it can be kept.
    const auto keepFooter = [](odf::OdfDocument& d) {
        d.clearStory({ 0, StoryKind::Footer, StorySlot::Default }, true);
    };
    const std::string number = "<text:page-number>1</text:page-number>";
    // Each case shapes the letter sample, runs one edit and names a phrase that the refusal
    // message must contain.
    const std::vector<Case> cases {
        { "page 1's page style named again",
            [](OdfSample& s) { s.body += "<text:p text:style-name=\"P3\">BACK</text:p>"; }, firstPage,
            "the page style of page 1, \"Standard\", starts again later" },
        { "page 1's page style following another in use", [](OdfSample& s) { s.masterPages[1].next = "Standard"; },
            firstPage, "starts again later" },
        { "a first page switched off",
            [](OdfSample& s) {
                // The band is inserted at index 2, after master 0's first two bands, with the flag
                // set that the expected cause reports as switched off.
                s.masterPages[0].bands.insert(
                    s.masterPages[0].bands.begin() + 2, { "header-first", OdfSample::paragraph("OLD"), true });
            },
            firstPage, "the first-page header of the page style \"Standard\" is switched off" },
        { "a bookmark a copy would repeat",
            [](OdfSample& s) {
                // A bookmark in the footer would appear twice if the footer were copied for page
                // 1.
                s.setBand("Standard", "footer", OdfSample::paragraph("<text:bookmark text:name=\"b\"/>F", "Footer"));
            },
            firstPage, "the footer of page 1 cannot be copied for page 1 alone: it holds a bookmark" },
        { "another page style set apart", {}, [](odf::OdfDocument& d) { d.setDifferentFirstPage(1); },
            "only the page style of page 1" },
        { "tracked changes",
            [](OdfSample& s) {
                s.setBand("Standard", "footer",
                    OdfSample::paragraph("<text:change-start text:change-id=\"c1\"/>F<text:change-end "
                                         "text:change-id=\"c1\"/>"));
            },
            [](odf::OdfDocument& d) {
                d.clearStory({ 0, StoryKind::Footer, StorySlot::Default });
            },
            "holds tracked changes" },
        { "a page number in a table",
            [&](OdfSample& s) {
                // Here the page number sits in a table cell, and in the next case inside a text
                // box. Either place blocks keeping it while the rest of the footer is cleared.
                s.setBand("Standard", "footer",
                    "<table:table><table:table-row><table:table-cell>" + OdfSample::paragraph(number)
                        + "</table:table-cell></table:table-row></table:table>");
            },
            keepFooter, "a page number to keep stands in a table, list or section" },
        { "a page number in a text box",
            [&](OdfSample& s) {
                s.setBand("Standard", "footer",
                    OdfSample::paragraph("<draw:frame><draw:text-box>" + OdfSample::paragraph(number)
                        + "</draw:text-box></draw:frame>"));
            },
            keepFooter, "a page number to keep stands in a frame or text box" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdfSample sample = OdfSample::letter();
        // P3 is an automatic paragraph style that names Standard. Only the first case uses it in
        // the body, so that Standard starts again after Landscape.
        sample.styles.push_back({ "P3", "", "Standard", true });
        if (c.shape)
            c.shape(sample);
        const std::string path = writeSample(m_dir, sample, GetParam());
        const auto document = odf::OdfDocument::open(path);
        // This state is captured before the edit so the checks afterwards can show the refused
        // edit changed nothing in the open document.
        const std::string footer = document->storyText({ 0, StoryKind::Footer, StorySlot::Default });
        const bool apart = document->differentFirstPage(0);
        const EngineError e = failureOf([&] { c.edit(*document); });
        EXPECT_EQ(e.kind(), Kind::Unsupported);
        // The message names the file in quotes and then gives the cause in parentheses.
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\" cannot be edited by Clerestine's own engine ("),
            std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        EXPECT_EQ(document->differentFirstPage(0), apart);
        EXPECT_EQ(document->storyText({ 0, StoryKind::Footer, StorySlot::Default }), footer);
        // The letter shows two footers, one per master page. A first page set apart adds master
        // 0's first footer, making three.
        EXPECT_EQ(document->shownStories(StoryKind::Footer).size(), apart ? 3u : 2u);
    }
}

TEST_P(OdfRefusal, DocumentsThatCannotBeReadFailByName)
{
    struct Case {
        const char* what;
        std::function<void(OdfSample&)> shape;
        std::function<std::string(std::string)> damage; // of the flat file's text; null: none
        Kind kind;
        const char* cause;
    };
    // Each damage function edits XML text: it receives the whole flat file in the flat form, and
    // styles.xml alone in a package.
    const std::vector<Case> cases {
        { "a DOCTYPE", {},
            [](std::string text) {
                // find matches the start of the root element, office:document in the flat file and
                // office:document-styles in styles.xml, so the DOCTYPE goes just before the root.
                return text.insert(text.find("<office:document"), "<!DOCTYPE x [<!ENTITY a \"b\">]>");
            },
            Kind::Hostile, "DOCTYPE" },
        { "cut short", {}, [](std::string text) { return text.substr(0, text.size() / 2); }, Kind::Damaged,
            "is a damaged Word document" },
        { "a spreadsheet", {},
            [](std::string text) {
                // This changes the declared mimetype in the flat file only; the package case
                // writes its spreadsheet mimetype entry directly.
                const std::string from = "opendocument.text\"";
                return text.replace(text.find(from), from.size(), "opendocument.spreadsheet\"");
            },
            Kind::NotWord, "it is not an OpenDocument text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdfSample sample = OdfSample::letter();
        std::string path;
        if (GetParam() == SampleForm::Flat) {
            path = m_dir.file("doc.fodt");
            FileBytes::write(path, c.damage(sample.flatXml()));
        } else {
            path = m_dir.file("doc.odt");
            // For NotWord, the package gets a spreadsheet mimetype and no styles.xml, so damage is
            // not called. The other cases keep the text mimetype and damage styles.xml.
            if (c.kind == Kind::NotWord)
                ZipFile::write(path,
                    { { "mimetype", "application/vnd.oasis.opendocument.spreadsheet", true },
                        { "content.xml", sample.contentXml(), false } });
            else
                ZipFile::write(path,
                    { { "mimetype", "application/vnd.oasis.opendocument.text", true },
                        { "content.xml", sample.contentXml(), false },
                        { "styles.xml", c.damage(sample.stylesXml()), false } });
        }
        // Opening must leave the file's bytes untouched, even when it fails.
        const std::string before = FileBytes::read(path);
        const EngineError e = failureOf([&] { odf::OdfDocument::open(path); });
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        EXPECT_EQ(FileBytes::read(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, OdfRefusal, ::testing::Values(SampleForm::Package, SampleForm::Flat),
    [](const auto& info) { return std::string(nameOf(info.param)); });

// This case is written only as a package and is not parameterised. It checks the whole message,
// not just a fragment of it.
TEST(OdfPackage, AnEncryptedPackageFailsByName)
{
    TempDir dir;
    OdfSample sample = OdfSample::letter();
    sample.encrypted = true;
    const std::string path = dir.file("secret.odt");
    sample.writePackage(path);
    const EngineError e = failureOf([&] { odf::OdfDocument::open(path); });
    EXPECT_EQ(e.kind(), Kind::Encrypted);
    EXPECT_EQ(std::string(e.what()),
        "\"" + path
            + "\" is an encrypted document; it can only be opened with its password (an encrypted "
              "OpenDocument package).");
}

} // namespace

namespace {

// A header nested twenty thousand elements deep is refused as hostile, without recursing
// into it (which would exhaust the stack), whatever is asked of it.
TEST_P(OdfRefusal, DeeplyNestedBandsAreRefusedAsHostile)
{
    OdfSample sample = OdfSample::letter();
    std::string deep;
    // Builds 20000 opening spans, the text and then 20000 closing spans: well-formed XML whose
    // only fault is its depth.
    for (int i = 0; i < 20000; ++i)
        deep += "<text:span>";
    deep += "DEEP";
    for (int i = 0; i < 20000; ++i)
        deep += "</text:span>";
    sample.setBand("Landscape", "header", OdfSample::paragraph(deep));
    const std::string path = writeSample(m_dir, sample, GetParam());
    // Opening is expected to succeed; the depth is refused only when the band itself is read or
    // edited.
    const auto document = odf::OdfDocument::open(path);
    const StoryRef deepHeader { 1, StoryKind::Header, StorySlot::Default };
    // Each of the three uses of the deep band must fail on its own with Hostile.
    for (const auto& action : std::vector<std::function<void()>> { [&] { document->storyText(deepHeader); },
             [&] { document->storyFeatures(deepHeader); }, [&] { document->clearStory(deepHeader); } }) {
        const EngineError e = failureOf(action);
        EXPECT_EQ(e.kind(), Kind::Hostile) << e.what();
        EXPECT_NE(std::string(e.what()).find("nests elements deeper than"), std::string::npos) << e.what();
    }
    // Master 0's header still reads after the refusals, so the failure stays with the deep band.
    EXPECT_EQ(document->storyText({ 0, StoryKind::Header, StorySlot::Default }), "HEADODD");
}

} // namespace
