// Real documents with shapes, text boxes and watermarks in their headers and footers, emptied on
// all pages: the header drawing keeps no shape, and LibreOffice shows the header shapes' text
// nowhere while the body, its own shapes and text boxes, and its page count stay.
#include "BinaryDocument.h"
#include "FileBytes.h"
#include "OfficeArtContent.h"
#include "OleFileStreams.h"
#include "RealCorpus.h"
#include "RenderedPages.h"
#include "TempDir.h"
#include "WordParts.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::StoryKind;

namespace {

struct Case {
    const char* file;
    std::vector<const char*> gone; // header and footer text, their shapes' included
    std::vector<const char*> kept; // text of the body and its shapes
    int pagesAfter; // 0: as many as before
};

std::size_t pageWith(const std::vector<std::string>& pages, const std::string& text)
{
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].find(text) != std::string::npos)
            return i;
    return pages.size();
}

} // namespace

TEST(HeaderShapesRendering, GoWithTheirStoriesAndLeaveTheBody)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    const auto python = OleFileStreams::interpreter();
    ASSERT_TRUE(python) << "python3 with olefile is needed (scripts/install-deps installs it)";
    const Case cases[] = {
        // The date field in the body's text box keeps its code and result.
        { "poi/test-fields.doc", { "Textbox in header with field" }, { "19/11/2010 14:49:00", "Field in text box" },
            0 },
        { "node-word-extractor/test16.doc", { "Header box 1", "Header box 2" },
            { "First text box, regular", "A shape", "Paragraph 3" }, 0 },
        // A picture and text boxes in the first page's header and in the footers.
        { "tika/testControlCharacters.doc", { "Protocollo", "Il contenuto di questo" },
            { "Promemoria creazione nuovi utenti", "Manuale Amministratore" }, 0 },
        { "poi/watermark.doc", {}, { "Master Services Agreement", "Appearance at site" }, 0 },
        { "poi/TestShiftJIS.doc", {}, {}, 0 },
        // Its first page's header, a table taller than the top margin, pushed the body down: the
        // body moves up into two pages, as it does when LibreOffice empties that header.
        { "tika/test_TIKA-1251.doc", { "Iverksettes dato", "Ole Daniel Virkesdal" }, { "Praktisk arbeid" }, 2 },
    };
    TempDir dir;
    std::vector<std::string> documents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = std::filesystem::path(c.file).stem().string();
        const std::string before = dir.file(name + ".doc"), after = dir.file(name + "-emptied.doc");
        FileBytes::write(before, FileBytes::read(RealCorpus::folder() + "/" + c.file));
        const auto document = word97::BinaryDocument::open(before);
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : document->shownStories(kind)) {
                ASSERT_EQ(document->clearRefusal(ref, false, false), "");
                document->clearStory(ref);
            }
        ASSERT_NO_THROW(document->saveAs(after));
        documents.push_back(before);
        documents.push_back(after);

        const auto read = OleFileStreams::read(*python, { before, after });
        ASSERT_EQ(read.size(), 2u);
        const auto original = WordParts::of(read[0]), result = WordParts::of(read[1]);
        ASSERT_TRUE(original && result);
        const auto drawingsBefore = word97::OfficeArtContent::parse(original->structure(50));
        const auto drawingsAfter = word97::OfficeArtContent::parse(result->structure(50));
        ASSERT_TRUE(drawingsBefore && drawingsAfter);
        EXPECT_FALSE(drawingsBefore->headerShapes().empty());
        EXPECT_TRUE(drawingsAfter->headerShapes().empty());
        EXPECT_LE(result->count(word97::Fib::HeaderTextBoxes), 1u);
        EXPECT_EQ(word97::BinaryDocument::open(after)->sectionCount(), document->sectionCount());
    }

    const auto pages = RenderedPages::of(dir, documents);
    ASSERT_EQ(pages.size(), documents.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        const auto& before = pages[2 * i];
        const auto& after = pages[2 * i + 1];
        EXPECT_EQ(static_cast<int>(after.size()), c.pagesAfter != 0 ? c.pagesAfter : static_cast<int>(before.size()));
        for (const char* text : c.gone) {
            EXPECT_LT(pageWith(before, text), before.size()) << text;
            EXPECT_EQ(pageWith(after, text), after.size()) << text;
        }
        for (const char* text : c.kept) {
            EXPECT_LT(pageWith(before, text), before.size()) << text;
            EXPECT_LT(pageWith(after, text), after.size()) << text;
            if (c.pagesAfter == 0) {
                EXPECT_EQ(pageWith(after, text), pageWith(before, text)) << text;
            }
        }
    }
}
