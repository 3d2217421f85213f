// Edits as the engine makes them, compared byte for byte with the document a writer of the same
// description with other band contents produces: every byte outside the bands edited is kept,
// in a package every entry but styles.xml is copied as stored, "mimetype" first and stored.
#include "FailingSink.h"
#include "FileBytes.h"
#include "OdfDocument.h"
#include "SampleFile.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

class OdfEdit : public ::testing::TestWithParam<SampleForm> {
protected:
    // The result of `edit` on `sample`, saved beside it, against `expected` written the same way.
    void expectResult(
        const OdfSample& sample, const std::function<void(odf::OdfDocument&)>& edit, const OdfSample& expected)
    {
        const std::string input = writeSample(m_dir, sample, GetParam(), "in");
        const auto document = odf::OdfDocument::open(input);
        edit(*document);
        const std::string output = m_dir.file(GetParam() == SampleForm::Package ? "out.odt" : "out.fodt");
        document->saveAs(output);
        expectSaved(output, input, expected);
    }

    // `output` is `expected` as written in this form; in a package, every entry but styles.xml is
    // stored as in `original`, "mimetype" first and stored.
    void expectSaved(const std::string& output, const std::string& original, const OdfSample& expected)
    {
        if (GetParam() == SampleForm::Flat) {
            EXPECT_EQ(FileBytes::read(output), expected.flatXml());
            return;
        }
        const std::string wanted = writeSample(m_dir, expected, GetParam(), "wanted");
        EXPECT_EQ(ZipFile::readAll(output), ZipFile::readAll(wanted));
        auto raw = ZipFile::readRaw(output);
        auto stored = ZipFile::readRaw(original);
        raw.erase("styles.xml");
        stored.erase("styles.xml");
        EXPECT_EQ(raw, stored);
        const std::string bytes = FileBytes::read(output);
        EXPECT_EQ(bytes.substr(30, 8), "mimetype");
        EXPECT_EQ(bytes.substr(8, 2), std::string(2, '\0')) << "mimetype is not stored";
        EXPECT_EQ(bytes.substr(38, 39), "application/vnd.oasis.opendocument.text");
    }
    TempDir m_dir;
};

TEST_P(OdfEdit, KeptPageNumbersStayWholeWithoutTheirFrames)
{
    const std::string page = "Page <text:page-number>1</text:page-number>";
    const std::string frame = "<draw:frame draw:name=\"f\"><draw:image xlink:href=\"Pictures/logo.png\"/></draw:frame>";
    struct Case {
        const char* what;
        std::string footer;
        std::string kept;
    };
    const std::vector<Case> cases {
        { "no page number", OdfSample::paragraph("FOOT", "Footer"), OdfSample::emptyParagraph("Footer") },
        { "one paragraph of two", OdfSample::paragraph("FOOT", "Footer") + OdfSample::paragraph(page, "Footer"),
            OdfSample::paragraph(page, "Footer") },
        { "a frame in the kept paragraph goes", OdfSample::paragraph(frame + page + frame, "Footer"),
            OdfSample::paragraph(page, "Footer") },
        { "in a span, with the count",
            "<text:h text:outline-level=\"1\"><text:span>" + page
                + " of <text:page-count>3</text:page-count></text:span></text:h>",
            "<text:h text:outline-level=\"1\"><text:span>" + page
                + " of <text:page-count>3</text:page-count></text:span></text:h>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdfSample sample = OdfSample::letter();
        sample.setBand("Landscape", "footer", c.footer);
        OdfSample expected = sample;
        expected.setBand("Landscape", "footer", c.kept);
        expectResult(
            sample,
            [](odf::OdfDocument& d) {
                d.clearStory({ 1, StoryKind::Footer, StorySlot::Default }, true);
            },
            expected);
    }
}

// The run's two passes, headers and then footers, on the same document: the first pass sets page 1
// apart with a copy of what it showed of each kind; the second finds the first page set apart.
TEST_P(OdfEdit, TwoPassesOnOneDocumentGivePageOneEmptyBandsOfItsOwn)
{
    OdfSample sample = OdfSample::letter();
    // A paragraph declaring its own prefix is copied as it is; the emptied one uses the prefix in force.
    sample.setBand("Standard", "footer", "<x:p xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">FOOT</x:p>");
    OdfSample expected = sample;
    expected.setBand("Standard", "header-first", OdfSample::emptyParagraph());
    expected.setBand("Standard", "footer-first", "<text:p/>");
    const std::string original = writeSample(m_dir, sample, GetParam(), "original");
    const std::string input = writeSample(m_dir, sample, GetParam(), "in");
    const auto document = odf::OdfDocument::open(input);
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
        document->setDifferentFirstPage(0);
        document->clearStory({ 0, kind, StorySlot::First });
        document->saveAs(input);
    }
    expectSaved(input, original, expected);
    const auto reopened = odf::OdfDocument::open(input);
    EXPECT_TRUE(reopened->differentFirstPage(0, StoryKind::Header));
    EXPECT_TRUE(reopened->differentFirstPage(0, StoryKind::Footer));
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Footer, StorySlot::First }), "");
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Footer, StorySlot::Default }), "FOOT");
    EXPECT_EQ(reopened->storyText({ 1, StoryKind::Header, StorySlot::Default }), "LANDHEAD");
}

TEST_P(OdfEdit, ASelfClosingBandStaysAsItIs)
{
    OdfSample sample = OdfSample::letter();
    sample.setBand("Landscape", "header", "");
    OdfSample expected = sample;
    expected.setBand("Standard", "header", OdfSample::emptyParagraph());
    expected.setBand("Standard", "header-left", OdfSample::emptyParagraph());
    expectResult(
        sample,
        [](odf::OdfDocument& d) {
            for (const StoryRef& ref : d.shownStories(StoryKind::Header))
                d.clearStory(ref);
        },
        expected);
}

TEST_P(OdfEdit, AFailedSaveLeavesTheTargetAsItWas)
{
    const std::string input = writeSample(m_dir, OdfSample::letter(), GetParam(), "in");
    const std::string before = FileBytes::read(input);
    const auto document = odf::OdfDocument::open(input);
    document->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    try {
        document->saveAs(input, FailingSink::after(100));
        FAIL() << "saved";
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(e.kind(), engine::EngineError::Kind::WriteFailed);
        EXPECT_NE(std::string(e.what()).find(input), std::string::npos) << e.what();
    }
    EXPECT_EQ(FileBytes::read(input), before);
    EXPECT_EQ(m_dir.entries(), std::vector<std::string> { GetParam() == SampleForm::Package ? "in.odt" : "in.fodt" });
}

INSTANTIATE_TEST_SUITE_P(Forms, OdfEdit, ::testing::Values(SampleForm::Package, SampleForm::Flat),
    [](const auto& info) { return std::string(nameOf(info.param)); });

} // namespace
