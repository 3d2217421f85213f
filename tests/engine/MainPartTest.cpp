// The main part read as a stream: sections found wherever the inflated pieces break, edits
// spliced in byte for byte, bounds refused by name.
#include "Document.h"
#include "DocxBuilder.h"
#include "Limits.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// Namespace URIs bound to the w and r prefixes in every crafted main part.
const std::string wNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const std::string rNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package from DocxBuilder whose main part is `main`; `header` is the r:id of a header part
// ("Kopf") that `main` may refer to.
struct Crafted {
    TempDir dir;
    std::string header;
    // These initializers call dir.file, so dir must stay declared before them.
    std::string in = dir.file("in.docx");
    std::string out = dir.file("out.docx");

    // Builds a one-section package whose default header reads "Kopf" and keeps that header's r:id
    // for crafted main parts.
    Crafted()
    {
        DocxBuilder b;
        header = b.text('H', "Kopf");
        b.section(DocxBuilder::sectionWith({ { 'H', "default", header } }));
        b.write(in);
    }
    // Rewrites the package in place, swapping only word/document.xml; the store flag applies to
    // every entry alike.
    void write(const std::string& main, bool store = false) const
    {
        std::vector<ZipFile::Entry> entries;
        for (auto& [name, data] : ZipFile::readAll(in))
            entries.push_back({ name, name == "word/document.xml" ? main : data, store });
        ZipFile::write(in, entries);
    }
    // Returns the saved main part, or an empty string if the output has none.
    std::string mainOut() const
    {
        for (auto& [name, data] : ZipFile::readAll(out))
            if (name == "word/document.xml")
                return data;
        return {};
    }
};

// Wraps a body in the XML declaration and a w:document root that declares both namespaces.
std::string document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document xmlns:w=\"" + wNs
        + "\" xmlns:r=\"" + rNs + "\">" + body + "</w:document>";
}

// Text in a paragraph that makes what follows it start at `at` in a part beginning with `before`.
std::string padTo(std::size_t at, const std::string& before)
{
    // The open tags take 15 bytes and the close tags 18. With a 100-byte prefix, fixed is 133, so
    // at 65523 needs 65390 'x's. When at is at most fixed, no filler is added and what follows
    // starts later than asked.
    const std::string open = "<w:p><w:r><w:t>", close = "</w:t></w:r></w:p>";
    const std::size_t fixed = before.size() + open.size() + close.size();
    return open + std::string(at > fixed ? at - fixed : 0, 'x') + close;
}

// The text outside every <w:sectPr>...</w:sectPr> and the elements themselves.
std::pair<std::vector<std::string>, std::vector<std::string>> splitSections(const std::string& xml)
{
    // Finds only the literal "<w:sectPr>" with no attributes; adding 11 skips past "</w:sectPr>".
    // The outside list always has one more entry than the inside list.
    std::vector<std::string> outside, inside;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = xml.find("<w:sectPr>", at);
        if (open == std::string::npos)
            break;
        const std::size_t close = xml.find("</w:sectPr>", open) + 11;
        outside.push_back(xml.substr(at, open - at));
        inside.push_back(xml.substr(open, close - open));
        at = close;
    }
    outside.push_back(xml.substr(at));
    return { outside, inside };
}

// The zip reader inflates 64 KB at a time: section properties cut at every distance from that
// edge are found and replaced exactly, and nothing else in the part changes.
TEST(MainPartStream, SectionsCutBetweenInflatedPiecesAreEditedInPlace)
{
    // Everything of an empty document before its closing root tag, followed by an opening body
    // tag.
    const std::string head = document("").substr(0, document("").find("</w:document>")) + "<w:body>";
    // Distances before each 64 KB edge at which a section properties element starts, so that its
    // tags straddle the edge.
    for (std::size_t cut : { std::size_t(1), std::size_t(9), std::size_t(30), std::size_t(60) }) {
        SCOPED_TRACE(cut);
        Crafted c;
        const std::string ref = "<w:headerReference w:type=\"default\" r:id=\"" + c.header + "\"/>";
        const std::string first = "<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>";
        const std::string last = "<w:sectPr>" + ref + "<w:pgSz w:w=\"11906\"/><w:docGrid/></w:sectPr>";
        // The 12 subtracted covers "<w:p><w:pPr>", so the first element itself starts at 65536 -
        // cut. With cut 9, its 10-byte opening tag spans the edge. The last element starts the
        // same distance before 131072.
        std::string body = padTo(65536 - cut - 12, head) + "<w:p><w:pPr>" + first + "</w:pPr></w:p>";
        body += padTo(2 * 65536 - cut, head + body) + last;
        const std::string main = head + body + "</w:body></w:document>";
        ASSERT_EQ(main.find(first), 65536 - cut);
        ASSERT_EQ(main.find(last), 2 * 65536 - cut);
        c.write(main);

        const auto doc = Document::open(c.in);
        // The mid-body properties end section 0; the final ones, carrying the header reference,
        // belong to section 1.
        ASSERT_EQ(doc->sectionCount(), 2);
        EXPECT_EQ(doc->storyText({ 1, StoryKind::Header, StorySlot::Default }), "Kopf");
        // Sections are edited out of order, so edits must land by section rather than by position
        // in the stream.
        doc->setDifferentFirstPage(1);
        doc->setDifferentFirstPage(0);
        doc->saveAs(c.out);

        const auto [outside, inside] = splitSections(c.mainOut());
        // Every byte outside the section properties must match the input exactly.
        EXPECT_EQ(outside, splitSections(main).first);
        ASSERT_EQ(inside.size(), 2u);
        // titlePg goes right after pgSz; in the second element it lands before the existing
        // docGrid.
        EXPECT_NE(inside[0].find("<w:pgSz w:w=\"11906\"/><w:titlePg/></w:sectPr>"), std::string::npos) << inside[0];
        EXPECT_EQ(inside[1].find("<w:sectPr>" + ref), 0u) << inside[1];
        EXPECT_NE(inside[1].find("<w:pgSz w:w=\"11906\"/><w:titlePg/><w:docGrid/></w:sectPr>"), std::string::npos)
            << inside[1];
        const auto reopened = Document::open(c.out);
        EXPECT_TRUE(reopened->differentFirstPage(0));
        EXPECT_TRUE(reopened->differentFirstPage(1));
        // After the first page is turned on, section 1's first slot reads the same header text as
        // its default slot.
        EXPECT_EQ(reopened->storyText({ 1, StoryKind::Header, StorySlot::First }), "Kopf");
        EXPECT_EQ(reopened->storyText({ 1, StoryKind::Header, StorySlot::Default }), "Kopf");
    }
}

TEST(MainPartStream, ABodyWithoutSectionPropertiesGetsThemWhereItEnds)
{
    struct Case {
        std::string body;
        std::string before; // what precedes the new properties in the saved part
        std::string after;
    };
    // Self-closing bodies, with or without extra spaces, are opened up; comments before and after
    // the end tag stay. In every case the new properties go just before the closing body tag.
    const Case cases[] = {
        { "<w:body/>", "<w:body>", "</w:body></w:document>" },
        { "<w:body  />", "<w:body  >", "</w:body></w:document>" },
        { "<w:body><w:p/></w:body>", "<w:body><w:p/>", "</w:body></w:document>" },
        { "<w:body><w:p/><!-- x --></w:body ><!-- y -->", "<w:body><w:p/><!-- x -->",
            "</w:body ><!-- y --></w:document>" },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.body);
        Crafted c;
        const std::string main = document(t.body);
        c.write(main);
        const auto doc = Document::open(c.in);
        ASSERT_EQ(doc->sectionCount(), 1);
        doc->setDifferentFirstPage(0);
        doc->saveAs(c.out);
        const std::string saved = c.mainOut();
        const std::size_t from = main.find("<w:body");
        // Everything before the body, including the declaration's \r\n, must be unchanged.
        ASSERT_EQ(saved.substr(0, from), main.substr(0, from));
        EXPECT_EQ(saved.substr(from, t.before.size()), t.before) << saved;
        EXPECT_EQ(saved.substr(from + t.before.size(), 10), "<w:sectPr>") << saved;
        EXPECT_EQ(saved.substr(saved.size() - t.after.size()), t.after) << saved;
        const auto reopened = Document::open(c.out);
        EXPECT_TRUE(reopened->differentFirstPage(0));
    }
}

// Only the header is edited, so the stored main part must come back byte for byte. The sectPr text
// inside CDATA must not be taken for section properties.
TEST(MainPartStream, AStoredMainPartThatIsNotEditedStaysAsStored)
{
    Crafted c;
    const std::string main = document("<w:body><w:p/><![CDATA[<w:sectPr/>]]><w:sectPr><w:headerReference "
                                      "w:type=\"default\" r:id=\""
        + c.header + "\"/></w:sectPr></w:body>");
    c.write(main, true);
    const auto doc = Document::open(c.in);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(c.out);
    EXPECT_EQ(ZipFile::readRaw(c.out).at("word/document.xml"), main);
}

// One bound: the case name, a generator for the body that crosses it, and the text the error must
// contain.
struct Bound {
    const char* name;
    std::function<std::string()> body;
    std::string named;
};

void PrintTo(const Bound& b, std::ostream* os)
{
    *os << b.name;
}

class MainPartBounds : public ::testing::TestWithParam<Bound> { };

TEST_P(MainPartBounds, FailByNameAndSayWhichBound)
{
    Crafted c;
    c.write(document(GetParam().body()), true); // stored: deflated, it would be refused as a zip bomb
    // Opening must fail as Hostile, name the file and the bound, and never call the file damaged.
    try {
        Document::open(c.in);
        FAIL() << "opened";
    } catch (const EngineError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.kind(), EngineError::Kind::Hostile) << message;
        EXPECT_NE(message.find(c.in), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
        EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, MainPartBounds,
    ::testing::Values(Bound { "Nesting",
                          [] {
                              std::string deep;
                              // One more nested element than the depth limit allows, never closed,
                              // so the depth bound trips before any missing end tag is noticed.
                              for (std::size_t i = 0; i <= engine::Limits::maxXmlDepth; ++i)
                                  deep += "<w:sdt>";
                              return "<w:body>" + deep;
                          },
                          "deeper than 1048576 levels" },
        Bound { "SectionProperties",
            [] {
                // The comment alone is maxKeptElement bytes, so one section properties element
                // runs past the per-element bound.
                return "<w:body><w:sectPr><w:pgSz/><!--" + std::string(engine::Limits::maxKeptElement, 'x')
                    + "--></w:sectPr></w:body>";
            },
            "section properties larger than 1 MB" },
        Bound { "ManySections",
            [] {
                std::string body = "<w:body>";
                // One more section than the limit, each marked by an empty section properties
                // element in a paragraph.
                for (std::size_t i = 0; i <= engine::Limits::maxSections; ++i)
                    body += "<w:p><w:pPr><w:sectPr/></w:pPr></w:p>";
                return body + "</w:body>";
            },
            "more than 50000 sections" },
        Bound { "SectionPropertiesInAll",
            [] {
                // Each element stays 100 bytes under the per-element bound, so only the total can
                // fail; one more than maxSectionBytes divided by their size pushes the sum past
                // maxSectionBytes.
                const std::string sect
                    = "<w:sectPr><!--" + std::string(engine::Limits::maxKeptElement - 100, 'x') + "--></w:sectPr>";
                std::string body = "<w:body>";
                for (std::size_t i = 0; i <= engine::Limits::maxSectionBytes / sect.size(); ++i)
                    body += "<w:p><w:pPr>" + sect + "</w:pPr></w:p>";
                return body + "</w:body>";
            },
            "take more than 8 MB" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
