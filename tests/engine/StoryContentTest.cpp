// What a cleared story keeps and loses, and what the rest of the package keeps.
#include "Document.h"
#include "DocxBuilder.h"
#include "PackageView.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <regex>

using engine::Document;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// Builds a one-section document whose default header holds blocks and optionally returns that
// part's original bytes. It then clears the slot, saves, and checks for no problems and a blank
// slot. It returns the header part's saved bytes.
std::string clearedHeader(const std::string& blocks, std::string* before = nullptr)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.story('H', blocks);
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));
    // Bytes are read from the written input before Document opens it, so they show exactly what
    // the builder wrote.
    if (before)
        *before = PackageView(dir.file("in.docx")).bytes(b.partOf(h));
    const auto doc = Document::open(dir.file("in.docx"));
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    EXPECT_TRUE(view.storyBlank(0, 'H', "default"));
    return view.bytes(b.partOf(h));
}

// A named sample of header body XML; every sample puts the word Visible somewhere a reader could
// see it.
struct Content {
    std::string name;
    std::string blocks;
};

class ClearedContent : public ::testing::TestWithParam<Content> { };

TEST_P(ClearedContent, LeavesOneEmptyParagraph)
{
    const std::string after = clearedHeader(GetParam().blocks);
    EXPECT_EQ(PackageView::textOf(after), "");
    // Markers with a leading colon match the element under any prefix; Visible catches any
    // leftover text, including the watermark's string attribute.
    for (const char* gone : { ":tbl", ":fldSimple", ":instrText", ":drawing", ":pict", ":txbxContent", ":sdt", ":ins",
             ":del", "AlternateContent", "textpath", "Visible" })
        EXPECT_EQ(after.find(gone), std::string::npos) << gone;
}

void PrintTo(const Content& c, std::ostream* os)
{
    *os << c.name;
}

// Samples cover tables, simple and complex fields, text boxes with fallbacks, a watermark, content
// controls, revisions and several paragraphs.
INSTANTIATE_TEST_SUITE_P(Kinds, ClearedContent,
    ::testing::Values(
        Content {
            "Table", "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Visible cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>" },
        Content {
            "SimpleField", "<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>Visible 1</w:t></w:r></w:fldSimple></w:p>" },
        Content { "ComplexField",
            "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> NUMPAGES </w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>Visible 9</w:t></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" },
        Content { "TextBoxInAlternateContent",
            "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wps:wsp><wps:txbx>"
            "<w:txbxContent><w:p><w:r><w:t>Visible "
            "box</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></wp:anchor>"
            "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Visible "
            "box</w:t>"
            "</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></"
            "w:p>" },
        Content { "Watermark",
            "<w:p><w:r><w:pict><v:shape id=\"PowerPlusWaterMarkObject1\"><v:textpath string=\"Visible DRAFT\"/>"
            "</v:shape></w:pict></w:r></w:p>" },
        Content {
            "ContentControl", "<w:sdt><w:sdtContent><w:p><w:r><w:t>Visible</w:t></w:r></w:p></w:sdtContent></w:sdt>" },
        Content { "Revisions",
            "<w:p><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>Visible new</w:t></w:r></w:ins>"
            "<w:del w:id=\"2\" w:author=\"A\"><w:r><w:delText>gone</w:delText></w:r></w:del></w:p>" },
        Content { "SeveralParagraphs", DocxBuilder::paragraph("Visible one") + DocxBuilder::paragraph("Visible two") }),
    [](const auto& info) { return info.param.name; });

// The hdr start tag, namespaces included, must be kept exactly; of the first paragraph's
// properties only pStyle survives, while jc and pBdr are dropped.
TEST(ClearedStory, KeepsRootStartTagByteForByteAndOnlyTheParagraphStyle)
{
    std::string before;
    const std::string after = clearedHeader("<w:p><w:pPr><w:pStyle w:val=\"Header\"/><w:jc "
                                            "w:val=\"center\"/><w:pBdr><w:bottom w:val=\"single\"/></w:pBdr></w:pPr>"
                                            "<w:r><w:t>Title</w:t></w:r></w:p>",
        &before);
    // rootEnd is the index of the > that closes the original <w:hdr start tag; since the prefixes
    // must match, the same index splits the saved bytes.
    const auto rootEnd = before.find('>', before.find("<w:hdr"));
    EXPECT_EQ(after.substr(0, rootEnd + 1), before.substr(0, rootEnd + 1));
    EXPECT_EQ(after.substr(rootEnd + 1), "<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr></w:p></w:hdr>");
}

// With revisions tracked, clearing must not leave the old text behind inside a w:del.
TEST(ClearedStory, TrackedChangesKeepNoDeletedCopy)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "Secret title");
    b.settings("<w:trackRevisions/>").section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("out.docx"));
    const std::string after = PackageView(dir.file("out.docx")).bytes(b.partOf(h));
    // Neither the text itself nor any deletion marker may remain in the saved header part.
    EXPECT_EQ(after.find("Secret"), std::string::npos);
    EXPECT_EQ(after.find(":del"), std::string::npos);
}

// The story is already one styled empty paragraph, and the footer slot has no part, so both clears
// have nothing to do. On the builder's signed package the output must equal the input byte for
// byte, with no warnings.
TEST(ClearedStory, ClearingAnEmptyStoryChangesNothing)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.story('H', "<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr></w:p>");
    b.signedPackage().section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->clearStory({ 0, StoryKind::Footer, StorySlot::Default });
    doc->saveAs(dir.file("out.docx"));
    EXPECT_TRUE(doc->warnings().empty());
    EXPECT_EQ(ZipFile::readRaw(dir.file("out.docx")), ZipFile::readRaw(dir.file("in.docx")));
}

// Clearing a header that alone uses an image must drop the media file and every relationship to
// it.
TEST(ClearedStory, ImageOnlyItUsedLeavesThePackage)
{
    TempDir dir;
    // The header shows its picture through DrawingML and through the VML fallback.
    DocxBuilder c;
    const auto h2 = c.story('H',
        "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:inline><a:graphic>"
        "<a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rIdImg1\"/></pic:blipFill></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape>"
        "<v:imagedata r:id=\"rIdImg2\" o:title=\"\"/></v:shape></w:pict></mc:Fallback></mc:AlternateContent>"
        "</w:r></w:p>");
    // Successive image calls on one story return rIdImg1 and then rIdImg2, matching the two ids
    // the markup already uses, so both point to logo.png.
    EXPECT_EQ(c.image(h2, "logo.png"), "rIdImg1");
    EXPECT_EQ(c.image(h2, "logo.png"), "rIdImg2");
    c.section(DocxBuilder::sectionWith({ { 'H', "default", h2 } }));
    c.write(dir.file("in.docx"));

    const auto doc = Document::open(dir.file("in.docx"));
    ASSERT_TRUE(PackageView(dir.file("in.docx")).has("word/media/logo.png"));
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    EXPECT_FALSE(view.has("word/media/logo.png"));
    // Relies on the builder having named this header part header1.xml.
    const std::string rels = view.bytes("word/_rels/header1.xml.rels");
    EXPECT_EQ(rels.find("rIdImg"), std::string::npos);
}

// shared.png is used by both headers, and body.png also by the body. The shared image goes only
// once both headers are cleared, while body.png stays unchanged throughout.
TEST(ClearedStory, ImageStillUsedElsewhereStays)
{
    TempDir dir;
    DocxBuilder b;
    const auto h1 = b.text('H', "One"), h2 = b.text('H', "Two");
    b.image(h1, "shared.png");
    b.image(h2, "shared.png");
    b.image(h1, "body.png");
    b.bodyImage("body.png");
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h1 } }))
        .section(DocxBuilder::sectionWith({ { 'H', "default", h2 } }));
    b.write(dir.file("in.docx"));

    const auto doc = Document::open(dir.file("in.docx"));
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("one.docx"));
    {
        const PackageView view(dir.file("one.docx"));
        EXPECT_EQ(view.problems(), std::vector<std::string>());
        EXPECT_TRUE(view.has("word/media/shared.png"));
        EXPECT_TRUE(view.has("word/media/body.png"));
    }
    // The same Document is edited again after saving, so the second save holds both clears.
    doc->clearStory({ 1, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("both.docx"));
    const PackageView view(dir.file("both.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    EXPECT_FALSE(view.has("word/media/shared.png"));
    EXPECT_TRUE(view.has("word/media/body.png"));
    EXPECT_EQ(ZipFile::readRaw(dir.file("both.docx")).at("word/media/body.png"),
        ZipFile::readRaw(dir.file("in.docx")).at("word/media/body.png"));
}

// setDifferentFirstPage gives section 0 a first-page header in a part of its own, carrying a
// relationship to the image, plus a first-page footer with the default's text. Clearing that copy
// must leave the original and the image in place.
TEST(FirstPageCopy, CarriesTheImagesOfTheStoryItCopies)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.story('H',
        "<w:p><w:r><w:t>Logo</w:t></w:r><w:r><w:pict><v:shape><v:imagedata r:id=\"rIdImg1\"/></v:shape>"
        "</w:pict></w:r></w:p>");
    b.image(h, "logo.png");
    const auto f = b.text('F', "Foot");
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", f } }));
    b.write(dir.file("in.docx"));

    const auto doc = Document::open(dir.file("in.docx"));
    doc->setDifferentFirstPage(0);
    doc->saveAs(dir.file("split.docx"));
    const PackageView split(dir.file("split.docx"));
    EXPECT_EQ(split.problems(), std::vector<std::string>());
    const auto first = split.storyPart(0, 'H', "first");
    // The first-page slot must get its own part, not the default header's.
    ASSERT_TRUE(first);
    EXPECT_NE(*first, b.partOf(h));
    EXPECT_EQ(split.storyText(0, 'H', "first"), "Logo");
    EXPECT_EQ(split.storyText(0, 'F', "first"), "Foot");
    // Maps a part path to its relationships path, as word/x.xml to word/_rels/x.xml.rels.
    const auto slash = first->rfind('/');
    EXPECT_NE(split.bytes(first->substr(0, slash) + "/_rels" + first->substr(slash) + ".rels").find("media/logo.png"),
        std::string::npos);

    doc->clearStory({ 0, StoryKind::Header, StorySlot::First });
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    // Clearing the first-page copy must not touch the default header, and logo.png stays because
    // that header still uses it.
    EXPECT_TRUE(view.storyBlank(0, 'H', "first"));
    EXPECT_EQ(view.storyText(0, 'H', "default"), "Logo");
    EXPECT_TRUE(view.has("word/media/logo.png"));
}

// Removes each sectPr element; the [ >] after the name keeps sectPrChange start tags from
// matching, and the lazy .*? ends each match at the nearest close tag.
std::string withoutSectionProperties(const std::string& xml)
{
    return std::regex_replace(xml, std::regex("<w:sectPr[ >].*?</w:sectPr>"), "");
}

TEST(FirstPageCopy, BodyChangesOnlyInsideSectionProperties)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "H");
    auto s0 = DocxBuilder::sectionWith({ { 'H', "default", h } });
    s0.wrapper = "sdt";
    b.section(s0).section(DocxBuilder::Section {});
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    doc->setDifferentFirstPage(0);
    doc->saveAs(dir.file("out.docx"));
    const std::string before = PackageView(dir.file("in.docx")).bytes("word/document.xml");
    const std::string after = PackageView(dir.file("out.docx")).bytes("word/document.xml");
    EXPECT_NE(after, before);
    // Once every sectPr is removed, the two bodies must be identical.
    EXPECT_EQ(withoutSectionProperties(after), withoutSectionProperties(before));
}

// storyText turns w:tab into \t, turns w:br into \n and joins paragraphs with \n. It skips
// instrText and delText, reads an AlternateContent text box once and includes a textpath string,
// giving Left, tab, " mid ", newline, next, then 7, Box and DRAFT.
TEST(StoryTextOf, ReadsAsAReaderSeesIt)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.story('H',
        "<w:p><w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4680\"/></w:tabs></w:pPr><w:r><w:t>Left</w:t></w:r>"
        "<w:r><w:tab/><w:t xml:space=\"preserve\"> mid </w:t></w:r><w:r><w:br/><w:t>next</w:t></w:r></w:p>"
        "<w:p><w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:t>7</w:t></w:r><w:del><w:r><w:delText>old</w:delText>"
        "</w:r></w:del></w:p>"
        "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:txbxContent><w:p><w:r><w:t>Box</w:t></w:r></w:p>"
        "</w:txbxContent></mc:Choice><mc:Fallback><w:txbxContent><w:p><w:r><w:t>Box</w:t></w:r></w:p></w:txbxContent>"
        "</mc:Fallback></mc:AlternateContent></w:r></w:p>"
        "<w:p><w:r><w:pict><v:shape><v:textpath string=\"DRAFT\"/></v:shape></w:pict></w:r></w:p>");
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    EXPECT_EQ(doc->storyText({ 0, StoryKind::Header, StorySlot::Default }), "Left\t mid \nnext\n7\nBox\nDRAFT");
}

} // namespace
