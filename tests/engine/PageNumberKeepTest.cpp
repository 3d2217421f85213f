// What an emptied story keeps when its page numbers are kept, field shape by field shape.
#include "Document.h"
#include "DocxBuilder.h"
#include "PackageView.h"
#include "PageNumberFields.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

using engine::Document;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// Section 0's default footer, the story every case here empties.
const engine::StoryRef kFooter { 0, StoryKind::Footer, StorySlot::Default };

// The footer part's bytes after emptying a footer of `blocks`, keeping page numbers or not.
std::string emptiedFooter(const std::string& blocks, bool keepPageNumbers, std::vector<std::string>* parts = nullptr)
{
    TempDir dir;
    DocxBuilder b;
    const auto f = b.story('F', blocks);
    b.section(DocxBuilder::sectionWith({ { 'F', "default", f } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    // keepPageNumbers goes straight to clearStory; the saved package must pass PackageView's
    // checks either way.
    doc->clearStory(kFooter, keepPageNumbers);
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    if (parts)
        *parts = view.parts();
    // The footer keeps its part name, so the builder's name for it finds the rewritten bytes.
    return view.bytes(b.partOf(f));
}

// The local names of the story's top-level blocks, e.g. "p p sdt".
std::string topBlocks(const std::string& xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::string out;
    // Only element children of the root count; text and other node types are skipped.
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        // The prefix is cut at the first colon; with no colon, find gives npos and npos + 1 wraps
        // to 0, so the whole name is kept.
        out += (out.empty() ? "" : " ") + name.substr(name.find(':') + 1);
    }
    return out;
}

std::string run(const std::string& text)
{
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Lays out a complex field as five runs: begin, instruction, separate, result text, end.
std::string complexField(const std::string& instruction, const std::string& result)
{
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + instruction
        + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run(result)
        + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// None of these three blocks prints a page number, and each holds text or markup that must be gone
// afterwards.
const std::string kLetterhead = "<w:p>" + run("Gone letterhead") + "</w:p>";
const std::string kTable = "<w:tbl><w:tr><w:tc><w:p>" + run("Gone cell") + "</w:p></w:tc></w:tr></w:tbl>";
const std::string kPicture = "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData>"
                             "<pic:pic/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";

// One footer layout and what clearing it with page numbers kept must leave behind.
struct Shape {
    std::string name;
    std::string blocks;
    std::string keptText; // w:t text of the story afterwards
    std::string keptBlocks; // its top-level blocks afterwards
    std::string alsoKept = {}; // XML that must stay with them
};

void PrintTo(const Shape& s, std::ostream* os)
{
    *os << s.name;
}

class KeptPageNumber : public ::testing::TestWithParam<Shape> { };

TEST_P(KeptPageNumber, KeepsOnlyThePageNumberParagraphs)
{
    const Shape& shape = GetParam();
    const std::string after = emptiedFooter(shape.blocks, true);
    EXPECT_EQ(PackageView::textOf(after), shape.keptText);
    EXPECT_EQ(topBlocks(after), shape.keptBlocks);
    // alsoKept defaults to empty, which find matches at position 0, so this check only constrains
    // the case that sets it.
    EXPECT_NE(after.find(shape.alsoKept), std::string::npos) << shape.alsoKept;
    // No text marked Gone and no table, drawing, VML picture, text box or alternate content may
    // survive anywhere in the part.
    for (const char* gone : { "Gone", ":tbl", ":drawing", ":pict", ":txbxContent", "AlternateContent" })
        EXPECT_EQ(after.find(gone), std::string::npos) << gone;
}

// Kept paragraphs keep all their text, not only field results, so "Page " survives beside the
// field; a PAGE nested in a formula keeps both results, "1" then "2", giving "12"; page-number
// paragraphs inside a table cell or text box move up to the top level while the table or box goes;
// and two kept paragraphs read back as "1of 2" because textOf joins them with no separator.
INSTANTIATE_TEST_SUITE_P(Shapes, KeptPageNumber,
    ::testing::Values(Shape { "Simple",
                          kLetterhead + "<w:p>" + run("Page ") + "<w:fldSimple w:instr=\" PAGE \\* MERGEFORMAT \">"
                              + run("3") + "</w:fldSimple></w:p>" + kTable,
                          "Page 3", "p" },
        Shape { "ComplexWithTextAround",
            kLetterhead + "<w:p>" + run("Page ") + complexField(" PAGE ", "3") + run(" of ")
                + complexField("NUMPAGES \\* Arabic", "7") + "</w:p>" + kPicture,
            "Page 3 of 7", "p" },
        Shape { "InstructionSplitOverRuns",
            "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PA</w:instrText></w:r>"
            "<w:r><w:instrText>GE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                + run("4") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" + kLetterhead,
            "4", "p" },
        Shape {
            "LowerCaseSectionPages", kLetterhead + "<w:p>" + complexField(" sectionpages ", "2") + "</w:p>", "2", "p" },
        Shape { "NestedInFormula",
            "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> = </w:instrText></w:r>"
                + complexField("PAGE", "1") + "<w:r><w:instrText> + 1 </w:instrText></w:r>"
                + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run("2")
                + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" + kLetterhead,
            "12", "p" },
        Shape { "InHyperlinkSmartTagAndInsertion",
            kLetterhead
                + "<w:p><w:hyperlink w:anchor=\"x\"><w:smartTag w:element=\"n\"><w:ins w:id=\"1\" w:author=\"a\">"
                + complexField("NUMPAGES", "9") + "</w:ins></w:smartTag></w:hyperlink></w:p>",
            "9", "p" },
        Shape { "InContentControl",
            kLetterhead
                + "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Page Numbers (Bottom of Page)\"/>"
                  "</w:docPartObj></w:sdtPr><w:sdtContent>"
                + kLetterhead + "<w:p>" + complexField("PAGE", "5") + "</w:p></w:sdtContent></w:sdt>",
            "5", "sdt", "<w:docPartGallery w:val=\"Page Numbers (Bottom of Page)\"/></w:docPartObj></w:sdtPr>" },
        Shape { "InTableCellMovedOut",
            kLetterhead + "<w:tbl><w:tr><w:tc><w:p>" + run("Gone address") + "</w:p></w:tc><w:tc><w:p>" + run("Page ")
                + "<w:fldSimple w:instr=\"PAGE\">" + run("6") + "</w:fldSimple></w:p></w:tc></w:tr></w:tbl><w:p/>",
            "Page 6", "p" },
        Shape { "InTextBoxMovedOut",
            "<w:p>" + run("Gone anchor text")
                + "<w:r><mc:AlternateContent><mc:Choice "
                  "Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
                  "<wps:wsp><wps:txbx><w:txbxContent><w:p>"
                + run("Gone box") + "</w:p><w:p><w:fldSimple w:instr=\"PAGE\">" + run("8")
                + "</w:fldSimple></w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
                  "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p>"
                + "<w:fldSimple w:instr=\"PAGE\">" + run("Gone fallback")
                + "</w:fldSimple></w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>"
                  "</mc:AlternateContent></w:r></w:p>",
            "8", "p" },
        Shape { "PictureInTheKeptParagraphGoes",
            "<w:p>" + run("Page ")
                + "<w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><pic:pic/>"
                  "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r><w:fldSimple w:instr=\"PAGE\">"
                + run("1") + "</w:fldSimple></w:p>",
            "Page 1", "p" },
        Shape { "TwoPageNumberParagraphs",
            "<w:p>" + complexField("PAGE", "1") + "</w:p>" + kLetterhead + "<w:p>" + run("of ")
                + "<w:fldSimple w:instr=\"NUMPAGES\">" + run("2") + "</w:fldSimple></w:p>",
            "1of 2", "p p" }));

// Fields that look alike but print no page number leave the story emptied as without the option.
TEST(KeptPageNumber, StoryWithoutPageNumberIsEmptiedAsWithoutTheOption)
{
    // None of these prints a page number: PAGEREF and DATE fields, and a PAGE instruction inside a
    // deletion as delInstrText, which counts as removed text.
    const std::vector<std::string> stories {
        kLetterhead + kTable + kPicture,
        "<w:p><w:fldSimple w:instr=\" PAGEREF _Toc1 \">" + run("Gone 3") + "</w:fldSimple></w:p>",
        "<w:p>" + complexField(" DATE \\@ \"d MMMM\" ", "Gone date") + "</w:p>",
        "<w:p><w:del w:id=\"1\" w:author=\"a\"><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
        "<w:delInstrText>PAGE</w:delInstrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:del>"
            + run("Gone") + "</w:p>",
    };
    for (const std::string& blocks : stories) {
        std::vector<std::string> partsKept, partsPlain;
        const std::string kept = emptiedFooter(blocks, true, &partsKept);
        // With no page number present, the keep option must change nothing: the same footer bytes
        // and the same list of parts as a plain clear.
        EXPECT_EQ(kept, emptiedFooter(blocks, false, &partsPlain)) << blocks;
        EXPECT_EQ(partsKept, partsPlain);
        EXPECT_EQ(PackageView::textOf(kept), "");
    }
}

TEST(KeptPageNumber, MediaOfAPictureInTheKeptParagraphLeavesThePackage)
{
    TempDir dir;
    DocxBuilder b;
    // The picture in the page-number paragraph refers to its image as rIdImg1, so image() must
    // return that id for the markup to resolve.
    const auto f = b.story('F',
        "<w:p>" + run("Page ")
            + "<w:r><w:drawing><wp:inline><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip "
              "r:embed=\"rIdImg1\"/>"
              "</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"
              "<w:fldSimple w:instr=\"PAGE\">"
            + run("1") + "</w:fldSimple></w:p>");
    ASSERT_EQ(b.image(f, "logo.png"), "rIdImg1");
    b.section(DocxBuilder::sectionWith({ { 'F', "default", f } }));
    b.write(dir.file("in.docx"));
    ASSERT_TRUE(PackageView(dir.file("in.docx")).has("word/media/logo.png"));
    const auto doc = Document::open(dir.file("in.docx"));
    doc->clearStory(kFooter, true);
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    // Once the drawing leaves the kept paragraph nothing refers to the image, so its media part
    // must leave the package too.
    EXPECT_FALSE(view.has("word/media/logo.png"));
    EXPECT_EQ(view.storyText(0, 'F', "default"), "Page 1");
}

TEST(PageNumberFields, NamesThePageNumberInstructions)
{
    struct Case {
        const char* instruction;
        bool pageNumber;
    };
    // Matching looks at the whole first word of the instruction, ignoring case and leading spaces
    // or tabs: PAGEREF and SECTION are not taken for PAGE or SECTIONPAGES, a switch right after
    // the word still counts, and empty or formula instructions are not page numbers.
    for (const Case& c : { Case { " PAGE ", true }, Case { "page", true }, Case { "PAGE\\* roman", true },
             Case { "\tNumPages \\* MERGEFORMAT", true }, Case { " SECTIONPAGES ", true }, Case { "PAGEREF x", false },
             Case { "SECTION", false }, Case { "", false }, Case { " = 1 ", false }, Case { "DATE", false } })
        EXPECT_EQ(engine::PageNumberFields::isPageNumber(c.instruction), c.pageNumber) << c.instruction;
}

} // namespace
