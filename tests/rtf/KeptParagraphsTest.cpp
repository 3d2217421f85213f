// Keeping page numbers keeps the paragraphs that print one, whole, and nothing else; a page
// number that is not a paragraph of the story itself cannot be kept so.
#include "KeptParagraphs.h"
#include "FileBytes.h"
#include "RtfDocument.h"
#include "RtfSamples.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// A PAGE field whose shown result is "3", written with the insrsid groups and spacing used in the
// cases below.
const std::string kPage = "{\\field{\\*\\fldinst {\\insrsid1  PAGE }}{\\fldrslt {\\insrsid1 3}}}";

TEST(RtfKeptParagraphs, KeepsWholeParagraphsThatPrintAPageNumber)
{
    // outOfReach stays empty when the page numbers can be kept. Otherwise it holds the reason
    // KeptParagraphs::of gives for refusing.
    struct Case {
        const char* name;
        std::string content;
        std::string kept;
        const char* outOfReach = "";
    };
    // `title` prints no page number; `number` prints one in the middle of its paragraph. The cases
    // combine the two to show that only `number` survives, once for each time it appears.
    const std::string title = "\\pard\\plain \\s15\\qc {\\b Annual report}{\\insrsid1 \\par }";
    const std::string number = "\\pard\\plain \\s15\\qr {\\insrsid1 Page }" + kPage + "{\\insrsid1  of 9\\par }";
    // "the old page number" shows that \chpgn counts as a page number. "pictures in the kept
    // paragraph go" expects both picture groups removed while "\pard Page" and the field stay. In
    // the last case the table before the paragraph is not kept and causes no refusal.
    const Case cases[] = {
        { "no page number", title, "" },
        { "the page number's paragraph only", title + number + title, number },
        { "two of them, in order", number + title + number, number + number },
        { "a paragraph mark of its own", "\\pard Page " + kPage + "\\par \\pard Draft\\par",
            "\\pard Page " + kPage + "\\par " },
        { "a last paragraph without a mark", title + "\\pard " + kPage, "\\pard " + kPage },
        { "the old page number", "\\pard Page \\chpgn\\par \\pard Draft\\par", "\\pard Page \\chpgn\\par " },
        { "pictures in the kept paragraph go",
            "\\pard {\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 01}}Page " + kPage
                + "\\par",
            "\\pard Page " + kPage + "\\par" },
        { "in a table", "\\trowd\\cellx3000\\pard\\intbl Page " + kPage + "\\cell\\row\\pard\\par", "",
            "a page number stands in a table" },
        { "in a text box",
            "\\pard {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard " + kPage + "\\par}}}\\par", "",
            "a page number stands in a frame or text box" },
        { "a table before it is no matter", "\\trowd\\cellx3000\\pard\\intbl A\\cell\\row" + number, number },
    };
    for (const Case& c : cases) {
        const rtf::KeptParagraphs kept = rtf::KeptParagraphs::of(c.content);
        EXPECT_EQ(kept.outOfReach, c.outOfReach) << c.name;
        // The kept bytes are compared only when nothing is out of reach; a refusal has no bytes to
        // check.
        if (!*c.outOfReach) {
            EXPECT_EQ(kept.bytes, c.kept) << c.name;
        }
    }
}

// The header holds no page number, so it empties entirely. The default footer keeps only its
// page-number paragraph. The first-page footer has its number in a table, so it must be refused
// and left as written.
TEST(RtfKeptParagraphs, TheDocumentKeepsThemOrRefusesUntouched)
{
    TempDir dir;
    const std::string path = dir.file("doc.rtf");
    const std::string input = RtfSamples::preamble()
        + "{\\header \\pard HEADONE\\par}{\\footer \\pard Draft\\par \\pard Page " + kPage + "\\par}"
        + "{\\footerf \\trowd\\cellx3000\\pard\\intbl " + kPage + "\\cell\\row}\\titlepg body}";
    FileBytes::write(path, input);
    auto document = rtf::RtfDocument::open(path);
    for (const engine::StoryRef& ref : document->shownStories(engine::StoryKind::Header))
        document->clearStory(ref, true);
    document->clearStory({ 0, engine::StoryKind::Footer, engine::StorySlot::Default }, true);
    try {
        // This throws, and the expected bytes below never touch the footerf group, so a refused
        // story stays exactly as it was.
        document->clearStory({ 0, engine::StoryKind::Footer, engine::StorySlot::First }, true);
        ADD_FAILURE() << "kept a page number in a table";
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(e.kind(), engine::EngineError::Kind::Unsupported);
        EXPECT_NE(std::string(e.what()).find("its page numbers cannot be kept: a page number stands in a table"),
            std::string::npos);
    }
    document->saveAs(path);
    std::string expected = input;
    // 17 is the length of "\pard HEADONE\par". The header becomes the same empty paragraph the
    // other tests expect.
    expected.replace(expected.find("\\pard HEADONE\\par"), 17, "\\pard\\plain \\par");
    // 16 is the length of "\pard Draft\par " with its trailing space. Erasing it leaves the
    // page-number paragraph as the footer's whole content.
    expected.erase(expected.find("\\pard Draft\\par "), 16);
    EXPECT_EQ(FileBytes::read(path), expected);
}

} // namespace
