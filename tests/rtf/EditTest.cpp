// Each removal mode on each structure changes exactly the asked groups (or adds the title page
// and its groups) and leaves every other byte of the file as it was; the result reads back as
// asked, and doing the same again changes nothing.
#include "FileBytes.h"
#include "RemovalModes.h"
#include "RtfDocument.h"
#include "RtfSamples.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

const std::string kEmpty = "\\pard\\plain \\par";

// Where the n-th group opened by "{\<word> " starts, and where its content and the group end,
// found by counting braces (the samples that use these hold no binary data).
struct Found {
    std::size_t open, contentBegin, close;
};
Found group(const std::string& rtf, const std::string& word, int occurrence = 0)
{
    const std::string opening = "{\\" + word + " ";
    std::size_t open = rtf.find(opening);
    for (int i = 0; i < occurrence && open != std::string::npos; ++i)
        open = rtf.find(opening, open + 1);
    EXPECT_NE(open, std::string::npos) << opening << " #" << occurrence;
    int depth = 0;
    for (std::size_t at = open; at < rtf.size(); ++at) {
        if (rtf[at] == '\\')
            ++at;
        else if (rtf[at] == '{')
            ++depth;
        else if (rtf[at] == '}' && --depth == 0)
            return { open, open + opening.size(), at };
    }
    ADD_FAILURE() << opening << " does not close";
    return { 0, 0, 0 };
}

std::string contentOf(const std::string& rtf, const std::string& word, int occurrence = 0)
{
    const Found found = group(rtf, word, occurrence);
    return rtf.substr(found.contentBegin, found.close - found.contentBegin);
}

// An expected change, made to the original bytes.
using Change = std::function<void(std::string& expected, const std::string& original)>;

Change emptied(const std::string& word, int occurrence = 0)
{
    return [=](std::string& expected, const std::string&) {
        const Found found = group(expected, word, occurrence);
        expected.replace(found.contentBegin, found.close - found.contentBegin, kEmpty);
    };
}

Change holding(const std::string& word, const std::string& copiedFrom)
{
    return [=](std::string& expected, const std::string& original) {
        const Found found = group(expected, word);
        expected.replace(found.contentBegin, found.close - found.contentBegin, contentOf(original, copiedFrom));
    };
}

// Inserted just after the n-th `marker` (or before it, with `before`); in `text`, "<word>"
// stands for the original content of the first group of that word.
Change inserted(const std::string& marker, int occurrence, const std::string& text, bool before = false)
{
    return [=](std::string& expected, const std::string& original) {
        std::string bytes = text;
        for (std::size_t open; (open = bytes.find('<')) != std::string::npos;) {
            const std::size_t close = bytes.find('>', open);
            bytes.replace(open, close - open + 1, contentOf(original, bytes.substr(open + 1, close - open - 1)));
        }
        std::size_t at = expected.find(marker);
        for (int i = 0; i < occurrence; ++i)
            at = expected.find(marker, at + 1);
        ASSERT_NE(at, std::string::npos) << marker;
        expected.insert(before ? at : at + marker.size(), bytes);
    };
}

struct Case {
    const char* structure;
    std::function<std::string()> make;
    const char* mode;
    std::vector<Change> changes;
};

const std::string kTitle = "\\titlepg ";

std::vector<Case> cases()
{
    return {
        { "SingleSection", RtfSamples::singleSection, "HeadersAllPages", { emptied("header") } },
        { "SingleSection", RtfSamples::singleSection, "FootersAllPages", { emptied("footer") } },
        { "SingleSection", RtfSamples::singleSection, "BothAllPages", { emptied("header"), emptied("footer") } },
        { "SingleSection", RtfSamples::singleSection, "HeadersFirstPage",
            { inserted("\\sectd ", 0, kTitle + "{\\headerf " + kEmpty + "}{\\footerf <footer>}") } },
        { "SingleSection", RtfSamples::singleSection, "FootersFirstPage",
            { inserted("\\sectd ", 0, kTitle + "{\\headerf <header>}{\\footerf " + kEmpty + "}") } },
        { "SingleSection", RtfSamples::singleSection, "BothFirstPage",
            { inserted("\\sectd ", 0, kTitle + "{\\headerf " + kEmpty + "}{\\footerf " + kEmpty + "}") } },

        { "TitlePage", RtfSamples::titlePage, "HeadersAllPages", { emptied("header"), emptied("headerf") } },
        { "TitlePage", RtfSamples::titlePage, "BothAllPages",
            { emptied("header"), emptied("headerf"), emptied("footer"), emptied("footerf") } },
        { "TitlePage", RtfSamples::titlePage, "HeadersFirstPage", { emptied("headerf") } },
        { "TitlePage", RtfSamples::titlePage, "FootersFirstPage", { emptied("footerf") } },
        { "TitlePage", RtfSamples::titlePage, "BothFirstPage", { emptied("headerf"), emptied("footerf") } },

        { "FacingPages", RtfSamples::facingPages, "HeadersAllPages",
            { emptied("headerl"), emptied("headerr"), emptied("headerf") } },
        { "FacingPages", RtfSamples::facingPages, "FootersAllPages",
            { emptied("footerl"), emptied("footerr"), emptied("footerf") } },
        { "FacingPages", RtfSamples::facingPages, "HeadersFirstPage", { emptied("headerf") } },

        // Section 2 shows section 1's stories; section 3 has its own header, and a title page
        // that shows no footer: it must go on showing none once section 1 has a first-page footer.
        { "LinkedSections", RtfSamples::linkedSections, "HeadersAllPages",
            { emptied("header", 0), emptied("header", 1), emptied("headerf") } },
        { "LinkedSections", RtfSamples::linkedSections, "FootersAllPages", { emptied("footer") } },
        { "LinkedSections", RtfSamples::linkedSections, "HeadersFirstPage",
            { inserted("\\sectd ", 1, "{\\footerf " + kEmpty + "}"),
                inserted("\\sectd ", 0, kTitle + "{\\headerf " + kEmpty + "}{\\footerf <footer>}") } },
        { "LinkedSections", RtfSamples::linkedSections, "BothFirstPage",
            { inserted("\\sectd ", 1, "{\\footerf " + kEmpty + "}"),
                inserted("\\sectd ", 0, kTitle + "{\\headerf " + kEmpty + "}{\\footerf " + kEmpty + "}") } },

        { "BlankLaterTitlePage", RtfSamples::blankLaterTitlePage, "FootersFirstPage",
            { inserted("\\titlepg", 0, "{\\headerf " + kEmpty + "}{\\footerf " + kEmpty + "}"),
                inserted("\\sectd ", 0, kTitle + "{\\headerf <header>}{\\footerf " + kEmpty + "}") } },

        // The group that was never shown is the one page 1 shows now.
        { "HiddenFirstPageHeader", RtfSamples::hiddenFirstPageHeader, "HeadersFirstPage",
            { emptied("headerf"), inserted("\\sectd ", 0, kTitle + "{\\footerf <footer>}") } },
        { "HiddenFirstPageHeader", RtfSamples::hiddenFirstPageHeader, "FootersFirstPage",
            { holding("headerf", "header"), inserted("\\sectd ", 0, kTitle + "{\\footerf " + kEmpty + "}") } },
        { "HiddenFirstPageHeader", RtfSamples::hiddenFirstPageHeader, "HeadersAllPages", { emptied("header") } },

        { "WithoutSectd", RtfSamples::withoutSectd, "BothAllPages", { emptied("header"), emptied("footer") } },
        { "WithoutSectd", RtfSamples::withoutSectd, "HeadersFirstPage",
            { inserted("{\\header ", 0, kTitle + "{\\headerf " + kEmpty + "}{\\footerf <footer>}", true) } },
    };
}

const RemovalMode& modeNamed(const std::string& name)
{
    for (const RemovalMode& mode : RemovalMode::all())
        if (name == mode.name)
            return mode;
    throw std::logic_error("no mode " + name);
}

// What every story shows, by section, kind and slot, for the slots shown.
std::map<std::string, std::string> shown(const rtf::RtfDocument& document)
{
    std::map<std::string, std::string> all;
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const StoryRef& ref : document.shownStories(kind))
            all[std::to_string(ref.section) + (kind == StoryKind::Header ? "H" : "F")
                + std::to_string(static_cast<int>(ref.slot))]
                = document.storyText(ref);
    return all;
}

TEST(RtfEdit, ExactlyTheAskedGroupsChange)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.structure) + " " + c.mode);
        TempDir dir;
        const std::string input = c.make();
        const std::string path = dir.file("doc.rtf");
        FileBytes::write(path, input);
        const RemovalMode& mode = modeNamed(c.mode);
        auto document = rtf::RtfDocument::open(path);
        const auto before = shown(*document);
        mode.applyTo(*document);
        document->saveAs(path);

        std::string expected = input;
        for (const Change& change : c.changes)
            change(expected, input);
        const std::string output = FileBytes::read(path);
        EXPECT_EQ(output, expected);

        // Read back: the asked stories are empty, the others show what they showed.
        auto result = rtf::RtfDocument::open(path);
        EXPECT_EQ(result->sectionCount(), document->sectionCount());
        const auto after = shown(*result);
        for (const auto& [story, text] : after) {
            const bool header = story.find('H') != std::string::npos;
            const bool asked = header ? mode.headers : mode.footers;
            const bool firstOfFirst = story.rfind("0", 0) == 0 && story.back() == '0'; // slot First is 0
            if (asked && (!mode.firstPageOnly || firstOfFirst)) {
                EXPECT_EQ(text, "") << story;
            } else if (before.count(story)) {
                EXPECT_EQ(text, before.at(story)) << story;
            }
        }
        if (mode.firstPageOnly) {
            EXPECT_TRUE(result->differentFirstPage(0));
            // Page 1 keeps the kind not removed.
            if (!mode.headers) {
                EXPECT_EQ(after.at("0H0"), before.count("0H0") ? before.at("0H0") : before.at("0H1"));
            }
            if (!mode.footers) {
                EXPECT_EQ(after.at("0F0"), before.count("0F0") ? before.at("0F0") : before.at("0F1"));
            }
        }

        // Done again, nothing changes.
        mode.applyTo(*result);
        result->saveAs(path);
        EXPECT_EQ(FileBytes::read(path), output);
    }
}

TEST(RtfEdit, BinaryDataIsCopiedNotRead)
{
    TempDir dir;
    const std::string input = RtfSamples::binaryData();
    const std::string path = dir.file("doc.rtf");
    FileBytes::write(path, input);
    auto document = rtf::RtfDocument::open(path);
    modeNamed("HeadersAllPages").applyTo(*document);
    document->saveAs(path);
    // The header, picture and its data included, becomes one empty paragraph; all else, the
    // body's binary data and the bytes after the closing brace included, stays.
    const std::size_t header = input.find("{\\header ");
    const std::size_t footer = input.find("{\\footer ");
    EXPECT_EQ(FileBytes::read(path), input.substr(0, header) + "{\\header " + kEmpty + "}" + input.substr(footer));
}

TEST(RtfEdit, TheDocumentReadsAsEditedBeforeItIsSaved)
{
    TempDir dir;
    const std::string path = dir.file("doc.rtf");
    FileBytes::write(path, RtfSamples::singleSection());
    auto document = rtf::RtfDocument::open(path);
    const std::string footer = document->storyText({ 0, StoryKind::Footer, StorySlot::Default });
    document->setDifferentFirstPage(0);
    EXPECT_TRUE(document->differentFirstPage(0));
    EXPECT_EQ(document->shownStories(StoryKind::Header).size(), 2u);
    EXPECT_EQ(document->storyText({ 0, StoryKind::Footer, StorySlot::First }), footer);
    EXPECT_EQ(
        document->storyFeatures({ 0, StoryKind::Header, StorySlot::First }), std::vector<std::string> { "picture" });
    document->clearStory({ 0, StoryKind::Header, StorySlot::First });
    EXPECT_EQ(document->storyFeatures({ 0, StoryKind::Header, StorySlot::First }), std::vector<std::string> {});
    EXPECT_NE(document->storyText({ 0, StoryKind::Header, StorySlot::Default }), "");
    // A second save holds every edit so far.
    document->saveAs(dir.file("one.rtf"));
    document->clearStory({ 0, StoryKind::Footer, StorySlot::Default });
    document->saveAs(dir.file("two.rtf"));
    auto two = rtf::RtfDocument::open(dir.file("two.rtf"));
    EXPECT_EQ(two->storyText({ 0, StoryKind::Header, StorySlot::First }), "");
    EXPECT_EQ(two->storyText({ 0, StoryKind::Footer, StorySlot::First }), footer);
    EXPECT_EQ(two->storyText({ 0, StoryKind::Footer, StorySlot::Default }), "");
}

// Where a title page could not be added without changing other pages, the document is refused,
// untouched, for another engine to try.
TEST(RtfEdit, AFirstPageThatCannotBeAddedFaithfullyIsRefused)
{
    const struct {
        const char* name;
        std::string input;
        const char* says;
    } cases[] = {
        // The second section has no \sectd: a \titlepg in the first would be its too.
        { "properties carried on", "{\\rtf1 \\sectd {\\header HEADONE\\par}one\\sect two}",
            "a first page of its own in section 1 would be section 2's too, which carries its properties on "
            "(no \\sectd)" },
        // A \sectd inside a group comes after the one in the document's group, and could undo what
        // is added there.
        { "properties reset inside a group", "{\\rtf1 \\sectd {\\header HEADONE\\par}{\\b \\sectd one}}",
            "the properties of section 1 stand where a first page of its own cannot be added to them" },
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("doc.rtf");
        FileBytes::write(path, c.input);
        auto document = rtf::RtfDocument::open(path);
        try {
            document->setDifferentFirstPage(0);
            ADD_FAILURE() << c.name << ": set apart";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), engine::EngineError::Kind::Unsupported) << c.name;
            EXPECT_EQ(
                std::string(e.what()), "\"" + path + "\" cannot be edited by Clerestine's own engine (" + c.says + ").")
                << c.name;
        }
        EXPECT_FALSE(document->differentFirstPage(0)) << c.name;
        document->saveAs(path);
        EXPECT_EQ(FileBytes::read(path), c.input) << c.name;
    }
}

} // namespace
