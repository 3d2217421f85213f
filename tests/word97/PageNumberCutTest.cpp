// What emptying a story keeps when its page numbers are kept: the paragraphs that print one,
// whole, closed by the story's guard mark; what cannot be kept so is declined by name.
#include "PageNumberCut.h"

#include <gtest/gtest.h>

#include <string>

using word97::PageNumberCut;

namespace {

// Readable story text: [ ~ ] stand for a field's begin, separator and end, | for a paragraph
// mark, # for a cell mark, ^ for a picture, & for a shape's anchor.
std::u16string story(const std::string& text)
{
    std::u16string out;
    for (const char c : text) {
        switch (c) {
        case '[':
            out += char16_t(0x13);
            break;
        case '~':
            out += char16_t(0x14);
            break;
        case ']':
            out += char16_t(0x15);
            break;
        case '|':
            out += u'\r';
            break;
        case '#':
            out += char16_t(0x07);
            break;
        case '^':
            out += char16_t(0x01);
            break;
        case '&':
            out += char16_t(0x08);
            break;
        default:
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// What is left of `text` once the cut's ranges are taken out.
std::string left(const std::string& text, const PageNumberCut& cut)
{
    std::string out;
    std::size_t at = 0;
    for (const auto& [from, to] : cut.removed) {
        EXPECT_GE(from, at) << "ranges out of order";
        EXPECT_LT(from, to) << "an empty range";
        out += text.substr(at, from - at);
        at = to;
    }
    return out + text.substr(at);
}

struct Case {
    const char* name;
    const char* text;
    const char* kept; // what is left, or the refusal's words
    bool refused = false;
};

const Case kCases[] = {
    { "only the page paragraph stays, closed by the guard", "Title|Page [PAGE~3]|Printed|date|", "Page [PAGE~3]||" },
    { "a last page paragraph keeps its own mark", "Title|Page [PAGE~3]||", "Page [PAGE~3]||" },
    { "several page paragraphs, in order", "A|[PAGE~1]|B|of [NUMPAGES~9]|C||", "[PAGE~1]|of [NUMPAGES~9]||" },
    { "codes are read in any case and with switches", "A|[ page  \\* roman ~iv]||", "[ page  \\* roman ~iv]||" },
    { "a page number in a hyperlink is kept with it", "A|[HYPERLINK x~[SECTIONPAGES~2]]|B||",
        "[HYPERLINK x~[SECTIONPAGES~2]]||" },
    { "a picture beside a page number goes", "^Page ^[PAGE~1]^||", "Page [PAGE~1]||" },
    { "a shape anchored beside a page number goes", "&Page [PAGE~1]&^||", "Page [PAGE~1]||" },
    { "other fields in the kept paragraph stay", "[DATE~x] [PAGE~1]|[FILENAME~f]||", "[DATE~x] [PAGE~1]||" },
    { "a field over several paragraphs around other text goes whole", "[PAGE~1]|[TOC~a|b]|c||", "[PAGE~1]||" },
    { "a picture in a field beside a page number", "[INCLUDEPICTURE p~^] [PAGE~1]||",
        "a picture beside a page number stands in a field", true },
    { "a shape anchored in a field beside a page number", "[PAGE~1&]||",
        "a shape beside a page number is anchored in a field", true },
    { "a page number in a field over several paragraphs", "[IF a~x|[PAGE~1]]||",
        "a page number stands in a field that reaches over several paragraphs", true },
    { "a page number in a cell", "[PAGE~1]#x##||", "a page number stands in a table", true },
};

TEST(PageNumberCut, KeepsThePageNumberParagraphsWhole)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const PageNumberCut cut = PageNumberCut::of(story(c.text), [](std::size_t) { return std::string(); });
        if (c.refused) {
            EXPECT_EQ(cut.refusal, c.kept);
            EXPECT_TRUE(cut.removed.empty());
        } else {
            EXPECT_EQ(cut.refusal, "");
            EXPECT_EQ(left(c.text, cut), c.kept);
        }
    }
}

TEST(PageNumberCut, AsksAboutEachKeptParagraphByItsMark)
{
    const std::string text = "A|P [PAGE~1]|B|[NUMPAGES~2]||";
    std::vector<std::size_t> asked;
    const PageNumberCut kept = PageNumberCut::of(story(text), [&](std::size_t mark) {
        asked.push_back(mark);
        return std::string();
    });
    EXPECT_EQ(asked, (std::vector<std::size_t> { text.find('|', 2), text.size() - 2 }));
    for (const std::size_t mark : asked)
        EXPECT_EQ(text[mark], '|');
    EXPECT_EQ(left(text, kept), "P [PAGE~1]|[NUMPAGES~2]||");

    // The answer for the second one declines the whole story.
    const PageNumberCut declined = PageNumberCut::of(story(text),
        [&](std::size_t mark) { return mark == asked[1] ? std::string("a page number stands in a frame") : ""; });
    EXPECT_EQ(declined.refusal, "a page number stands in a frame");
}

} // namespace
