// Each removal mode on each structure changes only header and footer elements (and the title
// page switch), as a reader other than our engine sees it: the asked stories are empty, every
// other page shows what it showed, page 1 keeps the other kind, and doing it again changes nothing.
#include "AskedBands.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "WordMlDocument.h"
#include "WordMlPages.h"
#include "WordMlSamples.h"

#include "PartEncoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

struct Mode {
    const char* name;
    bool headers;
    bool footers;
    bool firstPageOnly;
};

const Mode kModes[] = {
    { "HeadersAllPages", true, false, false },
    { "FootersAllPages", false, true, false },
    { "BothAllPages", true, true, false },
    { "HeadersFirstPage", true, false, true },
    { "FootersFirstPage", false, true, true },
    { "BothFirstPage", true, true, true },
};

struct Structure {
    const char* name;
    std::function<std::string()> make;
};

const Structure kStructures[] = {
    { "FacingTitle", WordMlSamples::facingTitle },
    { "UnusedFirst", WordMlSamples::unusedFirst },
    { "NoProperties", WordMlSamples::noProperties },
    { "SelfClosing", WordMlSamples::selfClosing },
};

// As the run does it: all pages empties every story shown; first page only sets page 1 apart,
// then empties its story of each kind removed.
void apply(const Mode& mode, wordml::WordMlDocument& document, bool keepPageNumbers = false)
{
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
        if (!(kind == StoryKind::Header ? mode.headers : mode.footers))
            continue;
        if (mode.firstPageOnly) {
            document.setDifferentFirstPage(0);
            document.clearStory({ 0, kind, StorySlot::First }, keepPageNumbers);
            continue;
        }
        for (const StoryRef& ref : document.shownStories(kind))
            document.clearStory(ref, keepPageNumbers);
    }
}

std::string edited(const std::string& input, const Mode& mode, const TempDir& dir)
{
    const std::string path = dir.file("document.xml");
    FileBytes::write(path, input);
    auto document = wordml::WordMlDocument::open(path);
    apply(mode, *document);
    document->saveAs(path);
    return FileBytes::read(path);
}

void PrintTo(const Structure& structure, std::ostream* out)
{
    *out << structure.name;
}

void PrintTo(const Mode& mode, std::ostream* out)
{
    *out << mode.name;
}

class EachModeOnEachStructure : public ::testing::TestWithParam<std::tuple<Structure, Mode>> { };

TEST_P(EachModeOnEachStructure, ChangesOnlyWhatWasAsked)
{
    const auto& [structure, mode] = GetParam();
    TempDir dir;
    const std::string input = structure.make();
    const std::string output = edited(input, mode, dir);
    AskedBands { mode.headers, mode.footers, mode.firstPageOnly }.expectDone(input, output);
    // What is done is done: the same again changes nothing.
    EXPECT_EQ(edited(output, mode, dir), output);
}

INSTANTIATE_TEST_SUITE_P(WordMl, EachModeOnEachStructure,
    ::testing::Combine(::testing::ValuesIn(kStructures), ::testing::ValuesIn(kModes)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name; });

TEST(WordMlEdit, KeptPageNumberLeavesItsTableAndTheRest)
{
    TempDir dir;
    const std::string path = dir.file("d.xml");
    const std::string input = WordMlSamples::facingTitle();
    FileBytes::write(path, input);
    auto document = wordml::WordMlDocument::open(path);
    EXPECT_TRUE(document->storyPrintsPageNumber({ 0, StoryKind::Footer, StorySlot::Default }));
    EXPECT_FALSE(document->storyPrintsPageNumber({ 0, StoryKind::Footer, StorySlot::First }));
    for (const StoryRef& ref : document->shownStories(StoryKind::Footer))
        document->clearStory(ref, true);
    document->saveAs(path);
    const std::string output = FileBytes::read(path);
    const WordMlPages after(output);
    EXPECT_EQ(after.shows(0, "ftr", "odd"), "Page 1 of 2");
    EXPECT_EQ(after.shows(1, "ftr", "odd"), "Page 1 of 2");
    EXPECT_EQ(after.shows(0, "ftr", "first"), "");
    EXPECT_EQ(after.shows(0, "hdr", "odd"), "H1ODD");
    EXPECT_EQ(WordMlPages::outsideBands(output), WordMlPages::outsideBands(input));
    // The footer's table went, its page number paragraph with both fields stayed, with its style.
    EXPECT_EQ(WordMlPages::count(output, "<w:tbl>"), WordMlPages::count(input, "<w:tbl>") - 1);
    EXPECT_EQ(
        WordMlPages::count(output, "fld[A-Za-z]*|instrText"), WordMlPages::count(input, "fld[A-Za-z]*|instrText"));
    EXPECT_EQ(WordMlPages::count(output, "<w:pStyle w:val=\"Footer\"/>"), 1);
}

// Section 2 shows section 1's odd footer: emptying it there empties that element, tags kept.
TEST(WordMlEdit, AnInheritedStoryIsEmptiedWhereItStands)
{
    TempDir dir;
    const std::string path = dir.file("d.xml");
    std::string input = WordMlSamples::facingTitle();
    FileBytes::write(path, input);
    auto document = wordml::WordMlDocument::open(path);
    document->clearStory({ 1, StoryKind::Footer, StorySlot::Default });
    document->saveAs(path);
    const std::string output = FileBytes::read(path);
    const std::string before = "<w:ftr w:type=\"odd\">";
    const auto at = input.find(before) + before.size();
    const auto end = input.find("</w:ftr>", at);
    input.replace(at, end - at, "<w:p/>");
    EXPECT_EQ(output, input);
}

// A picture's data stored in the header goes to the footer that still shows the picture.
TEST(WordMlEdit, PictureDataStaysWhereThePictureIsStillShown)
{
    const struct {
        const Mode& mode;
        int dataLeft;
        const char* footer;
    } cases[] = {
        { kModes[0], 1, "F1ODD" },
        { kModes[2], 0, "" },
        { kModes[1], 1, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.name);
        TempDir dir;
        const std::string input = WordMlSamples::sharedPicture();
        const std::string output = edited(input, c.mode, dir);
        AskedBands { c.mode.headers, c.mode.footers, c.mode.firstPageOnly }.expectDone(input, output);
        EXPECT_EQ(WordMlPages::count(output,
                      "<w:binData w:name=\"wordml://03000001.png\">iVBORw0KGgoAAAANSUhEUg=="
                      "</w:binData>"),
            c.dataLeft);
        EXPECT_EQ(WordMlPages(output).shows(0, "ftr", "odd"), c.footer);
        if (c.dataLeft) { // in the w:pict that shows it, before its shape
            EXPECT_NE(output.find("<w:pict><w:binData"), std::string::npos);
        }
    }
}

// A UTF-16 document is edited as text and written back in UTF-16, with its byte-order mark.
TEST(WordMlEdit, KeepsTheEncodingItWasWrittenIn)
{
    TempDir dir;
    const std::string utf8 = WordMlSamples::facingTitle();
    std::string declared = utf8;
    declared.replace(declared.find("UTF-8"), 5, "UTF-16");
    const engine::PartEncoding utf16 = engine::PartEncoding::of(std::string("\xFF\xFE<\0", 4));
    const std::string path = dir.file("d.xml");
    FileBytes::write(path, utf16.fromUtf8(declared));
    auto document = wordml::WordMlDocument::open(path);
    EXPECT_EQ(document->storyText({ 0, StoryKind::Header, StorySlot::Even }), "H1EVEN");
    apply(kModes[2], *document);
    document->saveAs(path);

    std::string expected = edited(utf8, kModes[2], dir);
    expected.replace(expected.find("UTF-8"), 5, "UTF-16");
    EXPECT_EQ(FileBytes::read(path), utf16.fromUtf8(expected));
}

} // namespace
