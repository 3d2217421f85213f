// What LibreOffice shows on each page, before and after: the few cases where only rendering
// can tell whether other pages kept their headers and footers.
#include "Document.h"
#include "DocxBuilder.h"
#include "PageNumberLines.h"
#include "RealCorpus.h"
#include "RenderedPages.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::Document;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// A plain substring test on one page's extracted text, so "FOOT" matches every footer text of the
// second test.
bool shows(const std::string& page, const std::string& text)
{
    return page.find(text) != std::string::npos;
}

// Section 0 has two pages with a default header and footer; section 1 adds two more, with a
// different first page and no stories of its own.
TEST(Rendering, FirstPageOnlyLeavesEveryOtherPageAsItWas)
{
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "HEADALPHA"), f = b.text('F', "FOOTALPHA");
    DocxBuilder::Section s0;
    s0.refs = { { 'H', "default", h }, { 'F', "default", f } };
    s0.pages = 2;
    DocxBuilder::Section s1; // its first page inherits no first-page story: blank
    s1.titlePg = true;
    s1.pages = 2;
    b.section(s0).section(s1);
    b.write(dir.file("before.docx"));

    const auto doc = Document::open(dir.file("before.docx"));
    // Turns on the first-page slot of section 0 and empties its header; page 1 must lose the
    // header but keep the footer it showed before.
    doc->setDifferentFirstPage(0);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::First });
    doc->saveAs(dir.file("after.docx"));

    // Renders both files in one call and returns, per file in the given order, the text of each
    // page.
    const auto pages = RenderedPages::of(dir, { dir.file("before.docx"), dir.file("after.docx") });
    const auto& before = pages[0];
    const auto& after = pages[1];
    // Both must still have four pages, or the page-by-page comparison below would match the wrong
    // pages.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(shows(before[0], "HEADALPHA"));
    EXPECT_FALSE(shows(after[0], "HEADALPHA"));
    EXPECT_TRUE(shows(after[0], "FOOTALPHA")) << "the first page lost its footer";
    EXPECT_TRUE(shows(after[0], "Body s1 p1"));
    // Pages 2 to 4 must show the header and footer exactly as they did before, whatever that was.
    for (std::size_t p = 1; p < 4; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(shows(after[p], "HEADALPHA"), shows(before[p], "HEADALPHA"));
        EXPECT_EQ(shows(after[p], "FOOTALPHA"), shows(before[p], "FOOTALPHA"));
    }
    EXPECT_TRUE(shows(after[1], "HEADALPHA"));
    // Page 3 opens section 1, whose first page was blank before; it must stay without the footer
    // that now sits in section 0's first slot.
    EXPECT_FALSE(shows(after[2], "FOOTALPHA")) << "a later blank first page picked up the copied footer";
}

// Section 0 has first, odd and even footers over three pages, and section 1 defines none; every
// footer goes and each page's header stays as it was.
TEST(Rendering, AllPagesRemovesFootersOfEveryKindAndKeepsHeaders)
{
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "HEADBETA");
    const auto first = b.text('F', "FOOTFIRST"), odd = b.text('F', "FOOTODD"), even = b.text('F', "FOOTEVEN");
    DocxBuilder::Section s0;
    // The even header is an alias of the default one, so both slots point at one header story,
    // which clearing footers must not touch.
    s0.refs = { { 'H', "default", h }, { 'H', "even", b.alias(h) }, { 'F', "first", first }, { 'F', "default", odd },
        { 'F', "even", even } };
    s0.titlePg = true;
    s0.pages = 3;
    DocxBuilder::Section s1;
    s1.pages = 2;
    b.evenAndOdd().section(s0).section(s1);
    b.write(dir.file("before.docx"));

    const auto doc = Document::open(dir.file("before.docx"));
    for (const auto& ref : doc->shownStories(StoryKind::Footer))
        doc->clearStory(ref);
    doc->saveAs(dir.file("after.docx"));

    const auto pages = RenderedPages::of(dir, { dir.file("before.docx"), dir.file("after.docx") });
    ASSERT_EQ(pages[0].size(), pages[1].size());
    ASSERT_GE(pages[1].size(), 5u);
    bool footersBefore = false;
    for (std::size_t p = 0; p < pages[1].size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // Records whether any footer showed before, so the test cannot pass on a document that
        // never rendered one.
        footersBefore = footersBefore || shows(pages[0][p], "FOOT");
        EXPECT_FALSE(shows(pages[1][p], "FOOT"));
        EXPECT_EQ(shows(pages[1][p], "HEADBETA"), shows(pages[0][p], "HEADBETA"));
    }
    EXPECT_TRUE(footersBefore);
}

// Both kinds emptied everywhere from a copy of `input` named `name`, keeping page numbers or not.
std::string emptiedCopy(const TempDir& dir, const std::string& input, const std::string& name, bool keepPageNumbers)
{
    // The copy lands in dir under name and is saved over itself, so the returned path is the
    // emptied file.
    const std::string path = dir.file(name);
    std::filesystem::copy_file(input, path);
    // Gives the copy owner read and write whatever mode the input had, since saving over a
    // read-only file fails.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto doc = Document::open(path);
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : doc->shownStories(kind))
            doc->clearStory(ref, keepPageNumbers);
    doc->saveAs(path);
    return path;
}

// Each document's pages, emptied keeping page numbers, show a page number each and nothing
// the plainly emptied document does not show.
void expectJustPageNumbers(const TempDir& dir, const std::vector<std::string>& documents)
{
    // Holds two renders per document: the plainly emptied copy at 2i and the copy keeping page
    // numbers at 2i + 1.
    std::vector<std::string> rendered;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string stem = "doc" + std::to_string(i);
        rendered.push_back(emptiedCopy(dir, documents[i], stem + "-plain.docx", false));
        rendered.push_back(emptiedCopy(dir, documents[i], stem + "-kept.docx", true));
    }
    const auto pages = RenderedPages::of(dir, rendered);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(documents[i]);
        // The kept copy needs at least two pages for its numbers to be checked on more than one
        // page.
        EXPECT_GE(pages[2 * i + 1].size(), 2u);
        // PageNumberLines::problems returns a list of messages, and an empty list is the pass.
        EXPECT_EQ(PageNumberLines::problems(pages[2 * i], pages[2 * i + 1], 1), std::vector<std::string>());
    }
}

// One section of three pages whose header and footer hold page numbers amid other text.
TEST(Rendering, KeptPageNumbersPrintOnEveryPageAndNothingElseStays)
{
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    TempDir dir;
    DocxBuilder b;
    // A letterhead with a page number in a table cell, a footer of "Page X of Y" under an address.
    const auto h = b.story('H',
        DocxBuilder::paragraph("Brisvane Letterhead")
            + "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Letterhead Street 1</w:t></w:r></w:p></w:tc>"
              "<w:tc><w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:fldSimple w:instr=\" PAGE \">"
              "<w:r><w:t>1</w:t></w:r></w:fldSimple></w:p></w:tc></w:tr></w:tbl><w:p/>");
    // The footer mixes both field forms: PAGE built from begin, separate and end runs with a
    // lower-case instruction, then NUMPAGES as a simple field.
    const auto f = b.story('F',
        DocxBuilder::paragraph("Registered office")
            + "<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
              "<w:r><w:instrText> page </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
              "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
              "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r><w:fldSimple w:instr=\"NUMPAGES\">"
              "<w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>");
    DocxBuilder::Section section = DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", f } });
    section.pages = 3;
    b.section(section);
    b.write(dir.file("letter.docx"));
    expectJustPageNumbers(dir, { dir.file("letter.docx") });
}

TEST(Rendering, KeptPageNumbersOfRealDocuments)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    TempDir dir;
    // "Page X of Y" over three sections; a footer of picture, table and page numbers.
    std::vector<std::string> documents;
    for (const char* name :
        { "Aspose.Words-for-.NET/Continuous section page numbering.docx", "Aspose.Words-for-.NET/Footer.docx" })
        documents.push_back(RealCorpus::folder() + "/" + name);
    expectJustPageNumbers(dir, documents);
}

} // namespace
