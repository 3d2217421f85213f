// Which stories each page shows, and what they show a reader, as read from RTF.
#include "FileBytes.h"
#include "RtfDocument.h"
#include "RtfSamples.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

// Every call writes to the same doc.rtf in `dir`, so each call overwrites the bytes of the one
// before.
std::unique_ptr<rtf::RtfDocument> opened(const TempDir& dir, const std::string& bytes)
{
    const std::string path = dir.file("doc.rtf");
    FileBytes::write(path, bytes);
    return rtf::RtfDocument::open(path);
}

// Strips spaces, newlines and tabs from both ends; text that is empty or all blanks gives "". For
// example " Q01HFST\n" becomes "Q01HFST", and an empty story prints as "3 footer first: ".
std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \n\t");
    const auto end = text.find_last_not_of(" \n\t");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// "1 header first: Q01HFST" for each story shown, in order, headers first.
std::vector<std::string> stories(const rtf::RtfDocument& document)
{
    // Headers are listed before footers, each kind in shownStories order, with sections printed
    // from 1. Any slot that is neither First nor Even is printed as "default".
    std::vector<std::string> lines;
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const StoryRef& ref : document.shownStories(kind)) {
            std::ostringstream line;
            line << ref.section + 1 << (kind == StoryKind::Header ? " header " : " footer ")
                 << (ref.slot == StorySlot::First         ? "first"
                            : ref.slot == StorySlot::Even ? "even"
                                                          : "default")
                 << ": " << trimmed(document.storyText(ref));
            lines.push_back(line.str());
        }
    return lines;
}

TEST(RtfRead, EachSlotShowsItsSectionsGroupOrTheNearestEarlierOnes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> stories;
    };
    // In "linked sections", section 2 shows section 1's groups. Section 3 has its own header, but
    // its default footer still comes from section 1 and its first-page footer is empty. The hidden
    // first-page header is absent from its list because that section has no title page. In "braces
    // and backslashes", the braces and backslash in binary data are read as text.
    const Case cases[] = {
        { "title page", RtfSamples::titlePage(),
            { "1 header first: Q01HFST", "1 header default: Q01HDEF", "1 footer first: Q01FFST Page 1 of 3",
                "1 footer default: Q01FDEF" } },
        { "facing pages", RtfSamples::facingPages(),
            { "1 header first: Q01HFST", "1 header even: Q01HEVN", "1 header default: Q01HODD",
                "1 footer first: Q01FFST", "1 footer even: Q01FEVN Page 1 of 3",
                "1 footer default: Q01FODD Page 1 of 3" } },
        { "linked sections", RtfSamples::linkedSections(),
            { "1 header default: Q01HDEF", "2 header default: Q01HDEF", "3 header first: Q03HFST",
                "3 header default: Q03HDEF", "1 footer default: Q01FDEF", "2 footer default: Q01FDEF",
                "3 footer first: ", "3 footer default: Q01FDEF" } },
        { "a title page carried on to no story", RtfSamples::blankLaterTitlePage(),
            { "1 header default: Q01HDEF", "2 header first: ", "2 header default: Q01HDEF", "1 footer default: Q01FDEF",
                "2 footer first: ", "2 footer default: Q01FDEF" } },
        { "a first-page header never shown", RtfSamples::hiddenFirstPageHeader(),
            { "1 header default: Q01HDEF", "1 footer default: Q01FDEF" } },
        { "braces and backslashes in binary data", RtfSamples::binaryData(),
            { "1 header default: Q01HDEF {braced} \\", "1 footer default: Q01FDEF" } },
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto document = opened(dir, c.bytes);
        EXPECT_EQ(stories(*document), c.stories) << c.name;
    }
}

TEST(RtfRead, SectionsAndTheirPropertiesAsWordWritesThem)
{
    TempDir dir;
    const auto linked = opened(dir, RtfSamples::linkedSections());
    EXPECT_EQ(linked->sectionCount(), 3); // \sect inside a group counts
    EXPECT_FALSE(linked->differentFirstPage(0));
    EXPECT_FALSE(linked->differentFirstPage(1));
    EXPECT_TRUE(linked->differentFirstPage(2));
    EXPECT_FALSE(linked->evenAndOddHeaders());
    EXPECT_TRUE(opened(dir, RtfSamples::facingPages())->evenAndOddHeaders());
    // "\sect" and "\titlepg" in binary data are data.
    const auto binary = opened(dir, RtfSamples::binaryData());
    EXPECT_EQ(binary->sectionCount(), 1);
    EXPECT_FALSE(binary->differentFirstPage(0));
    // Without \sectd, a section carries the previous one's title page on; \sectd resets it.
    const auto carried = opened(dir, "{\\rtf1 \\titlepg a\\sect b\\sect\\sectd c}");
    EXPECT_EQ(carried->sectionCount(), 3);
    EXPECT_TRUE(carried->differentFirstPage(1));
    EXPECT_FALSE(carried->differentFirstPage(2));
    // Inside a footnote or a field, a \sect is no section break.
    EXPECT_EQ(opened(dir, "{\\rtf1 a{\\footnote x\\sect y}{\\field{\\*\\fldinst \\sect}}b}")->sectionCount(), 1);
    // Index 3 is one past the three sections, so asking for it throws.
    EXPECT_THROW(linked->differentFirstPage(3), engine::EngineError);
}

TEST(RtfRead, TextAsAReaderSeesIt)
{
    struct Case {
        const char* name;
        std::string header;
        std::string text;
        std::vector<std::string> features;
        // Goes into \ansicpg, which sets how the \' bytes of each case are read.
        std::string codePage = "1252";
    };
    const Case cases[] = {
        { "Windows-1252 bytes and Unicode", "caf\\'e9 \\'80 \\u8364?\\u-10179?\\u-8704?",
            "caf\u00e9 \u20ac \u20ac\U0001F600", {} },
        { "another code page", "\\'cf\\'f0\\'e8", "\u041f\u0440\u0438", {}, "1251" },
        { "two fallback bytes", "\\uc2\\u26085\\'93\\'fa!", "\u65e5!", {}, "932" },
        { "symbols and named characters", "a\\~b\\tab c\\emdash d\\{\\}\\\\\\-e", "a\u00a0b\tc\u2014d{}\\e", {} },
        { "paragraphs", "one\\par two\\line three\\par", "one\ntwo\nthree", {} },
        { "field results, not instructions", "{\\field{\\*\\fldinst { DATE \\\\@ \"d.M.yyyy\"}}{\\fldrslt 1.2.2003}}",
            "1.2.2003", { "field DATE" } },
        { "page fields",
            "Page {\\field{\\*\\fldinst  PAGE }{\\fldrslt 2}} of {\\field{\\fldinst NUMPAGES}{\\fldrslt 9}}",
            "Page 2 of 9", { "field PAGE", "field NUMPAGES" } },
        { "a picture", "{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0100}}logo", "logo",
            { "picture" } },
        { "a table", "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row", "A\tB", { "table" } },
        { "a text box", "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt BOXED\\par}}{\\shprslt old}}",
            "BOXED", { "picture" } },
        { "ignorable destinations and bookmarks", "{\\*\\bkmkstart mark}x{\\*\\bkmkend mark}{\\*\\unknown hidden}", "x",
            {} },
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Wraps the header in a minimal document with body text, so the header is section 1's
        // default story.
        const auto document = opened(dir, "{\\rtf1\\ansi\\ansicpg" + c.codePage + " {\\header " + c.header + "}body}");
        const StoryRef header { 0, StoryKind::Header, StorySlot::Default };
        EXPECT_EQ(document->storyText(header), c.text) << c.name;
        EXPECT_EQ(document->storyFeatures(header), c.features) << c.name;
    }
}

TEST(RtfRead, PageNumbersAreTold)
{
    TempDir dir;
    const auto document = opened(dir, RtfSamples::singleSection());
    // In singleSection, the footer prints a page number and the header does not.
    EXPECT_FALSE(document->storyPrintsPageNumber({ 0, StoryKind::Header, StorySlot::Default }));
    EXPECT_TRUE(document->storyPrintsPageNumber({ 0, StoryKind::Footer, StorySlot::Default }));
    EXPECT_FALSE(document->storyPrintsPageNumber({ 0, StoryKind::Footer, StorySlot::First })); // none there
    // A bare \chpgn, without any field, also counts as printing a page number.
    EXPECT_TRUE(opened(dir, "{\\rtf1 {\\footer Page \\chpgn}x}")
                    ->storyPrintsPageNumber({ 0, StoryKind::Footer, StorySlot::Default }));
}

TEST(RtfRead, ProtectionAndItsPassword)
{
    struct Case {
        const char* properties;
        engine::Protection protection;
        bool password;
    };
    // The last case shows that \enforceprot0 turns protection off even with a protection level
    // set.
    const Case cases[] = {
        { "", engine::Protection::None, false },
        { "\\formprot", engine::Protection::Forms, false },
        { "\\revprot{\\*\\password 1a2b3c4d}", engine::Protection::TrackedChanges, true },
        { "\\formprot{\\*\\password 00000000}", engine::Protection::Forms, false },
        { "\\enforceprot1\\protlevel3{\\*\\passwordhash 0100000002000000}", engine::Protection::ReadOnly, true },
        { "\\enforceprot0\\protlevel2", engine::Protection::None, false },
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto document = opened(dir, RtfSamples::preamble(c.properties) + "body}");
        EXPECT_EQ(document->protection(), c.protection) << c.properties;
        EXPECT_EQ(document->protectionNeedsPassword(), c.password) << c.properties;
        // When a password is needed, unprotect must refuse with PasswordProtected. Without one, it
        // must succeed.
        if (c.password) {
            try {
                document->unprotect();
                ADD_FAILURE() << c.properties << ": unprotected without its password";
            } catch (const engine::EngineError& e) {
                EXPECT_EQ(e.kind(), engine::EngineError::Kind::PasswordProtected);
            }
        } else {
            EXPECT_NO_THROW(document->unprotect()) << c.properties;
        }
    }
}

} // namespace
