// What LibreOffice shows on each page, before and after: the few cases where only rendering
// can tell whether other pages kept their headers and footers.
#include "Document.h"
#include "DocxBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using engine::Document;
using engine::StoryKind;
using engine::StorySlot;

namespace {

bool haveTools()
{
    return std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The text of each page of every document, converted in one LibreOffice run.
std::vector<std::vector<std::string>> pagesOf(const TempDir& dir, const std::vector<std::string>& documents)
{
    std::string command = "cd " + quoted(dir.path())
        + " && soffice --headless --norestore -env:UserInstallation=file://" + dir.path()
        + "/profile --convert-to pdf --outdir " + quoted(dir.path());
    for (const auto& document : documents)
        command += " " + quoted(document);
    command += " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("LibreOffice could not convert the documents");
    std::vector<std::vector<std::string>> out;
    for (const auto& document : documents) {
        const std::string pdf = std::filesystem::path(document).replace_extension(".pdf").string();
        const std::string txt = pdf + ".txt";
        if (std::system(("pdftotext " + quoted(pdf) + " " + quoted(txt)).c_str()) != 0)
            throw std::runtime_error("pdftotext failed on " + pdf);
        std::ifstream in(txt);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> pages;
        std::string page;
        for (char c : all.str()) {
            if (c == '\f') {
                pages.push_back(page);
                page.clear();
            } else {
                page += c;
            }
        }
        out.push_back(pages);
    }
    return out;
}

bool shows(const std::string& page, const std::string& text)
{
    return page.find(text) != std::string::npos;
}

TEST(Rendering, FirstPageOnlyLeavesEveryOtherPageAsItWas)
{
    if (!haveTools())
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
    doc->setDifferentFirstPage(0);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::First });
    doc->saveAs(dir.file("after.docx"));

    const auto pages = pagesOf(dir, { dir.file("before.docx"), dir.file("after.docx") });
    const auto& before = pages[0];
    const auto& after = pages[1];
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(shows(before[0], "HEADALPHA"));
    EXPECT_FALSE(shows(after[0], "HEADALPHA"));
    EXPECT_TRUE(shows(after[0], "FOOTALPHA")) << "the first page lost its footer";
    EXPECT_TRUE(shows(after[0], "Body s1 p1"));
    for (std::size_t p = 1; p < 4; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(shows(after[p], "HEADALPHA"), shows(before[p], "HEADALPHA"));
        EXPECT_EQ(shows(after[p], "FOOTALPHA"), shows(before[p], "FOOTALPHA"));
    }
    EXPECT_TRUE(shows(after[1], "HEADALPHA"));
    EXPECT_FALSE(shows(after[2], "FOOTALPHA")) << "a later blank first page picked up the copied footer";
}

TEST(Rendering, AllPagesRemovesFootersOfEveryKindAndKeepsHeaders)
{
    if (!haveTools())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "HEADBETA");
    const auto first = b.text('F', "FOOTFIRST"), odd = b.text('F', "FOOTODD"), even = b.text('F', "FOOTEVEN");
    DocxBuilder::Section s0;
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

    const auto pages = pagesOf(dir, { dir.file("before.docx"), dir.file("after.docx") });
    ASSERT_EQ(pages[0].size(), pages[1].size());
    ASSERT_GE(pages[1].size(), 5u);
    bool footersBefore = false;
    for (std::size_t p = 0; p < pages[1].size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        footersBefore = footersBefore || shows(pages[0][p], "FOOT");
        EXPECT_FALSE(shows(pages[1][p], "FOOT"));
        EXPECT_EQ(shows(pages[1][p], "HEADBETA"), shows(pages[0][p], "HEADBETA"));
    }
    EXPECT_TRUE(footersBefore);
}

} // namespace
