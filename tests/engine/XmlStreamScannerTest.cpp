#include "XmlStreamScanner.h"

#include "EngineError.h"
#include "Limits.h"
#include "Namespaces.h"
#include "XmlNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::EngineError;
using engine::XmlStreamScanner;

namespace {

const std::string wNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Keeps every w:sectPr (by namespace, whatever its prefix) and logs every tag with the URI its
// name resolves to and its offsets, so pieces of any size can be compared with the whole.
struct Recorder : XmlStreamScanner::Handler {
    XmlStreamScanner* scanner = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> kept;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> keptAt;
    int keptDepth = -1;

    void elementStart(const XmlStreamScanner::Tag& tag) override
    {
        const std::string uri(scanner->uri(engine::XmlNames::prefix(tag.name)));
        log.push_back("<" + std::string(tag.name) + " {" + uri + "} " + std::to_string(tag.start) + "-"
            + std::to_string(tag.end) + (tag.selfClosing ? " /" + std::to_string(tag.slash) : ""));
        if (keptDepth < 0 && engine::XmlNames::localName(tag.name) == "sectPr"
            && engine::Namespaces::matches(engine::Ns::W, uri)) {
            scanner->keep();
            keptDepth = tag.depth;
            keptAt.emplace_back(tag.start, 0);
        }
    }
    void elementEnd(const XmlStreamScanner::Tag& tag) override
    {
        log.push_back("</" + std::string(tag.name) + " " + std::to_string(tag.start) + "-" + std::to_string(tag.end));
        if (tag.depth == keptDepth) {
            kept.push_back(scanner->takeKept());
            keptAt.back().second = tag.end;
            keptDepth = -1;
        }
    }
};

Recorder scan(const std::string& xml, std::size_t piece)
{
    Recorder recorder;
    XmlStreamScanner scanner(recorder, "/docs/a.docx", "word/document.xml");
    recorder.scanner = &scanner;
    for (std::size_t at = 0; at < xml.size(); at += piece)
        scanner.feed(std::string_view(xml).substr(at, piece));
    scanner.finish();
    return recorder;
}

std::string doc(const std::string& body, const std::string& declarations = "xmlns:w=\"" + wNs + "\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document " + declarations + "><w:body>"
        + body + "</w:body></w:document>";
}

const std::string sect = "<w:sectPr w:rsidR=\"1\"><w:pgSz w:w=\"11906\"/><w:titlePg/></w:sectPr>";

struct Case {
    const char* name;
    std::string xml;
    std::vector<std::string> kept; // the sectPr elements, as they are written in `xml`
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Case> cases()
{
    return {
        { "Plain", doc("<w:p/>" + sect), { sect } },
        { "SelfClosing", doc("<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:sectPr />"), { "<w:sectPr/>", "<w:sectPr />" } },
        { "InComments", doc("<!-- <w:sectPr> --><!----><!-- a -- b ---->" + sect + "<!--" + sect + "-->"), { sect } },
        { "InCdata", doc("<w:p><w:r><w:t><![CDATA[<w:sectPr>]]]]></w:t></w:r></w:p>" + sect), { sect } },
        { "InProcessingInstructions",
            doc("<?pi <w:sectPr> ? > ?"
                "?>"
                + sect + "<?x?>"),
            { sect } },
        { "InAttributeValues",
            doc("<w:p w:x=\"a > <w:sectPr> b\" w:y='\"<w:sectPr/>'><w:r/></w:p>"
                "<w:sectPr w:z=\"&lt;/w:sectPr>\"><w:cols/></w:sectPr>"),
            { "<w:sectPr w:z=\"&lt;/w:sectPr>\"><w:cols/></w:sectPr>" } },
        { "OtherPrefix",
            "<x:document xmlns:x=\"" + wNs
                + "\"><x:body><w:sectPr/><x:sectPr><x:pgSz/></x:sectPr></x:body></x:document>",
            { "<x:sectPr><x:pgSz/></x:sectPr>" } },
        { "DefaultNamespace", "<document xmlns=\"" + wNs + "\"><body><sectPr/></body></document>", { "<sectPr/>" } },
        { "PrefixRedeclaredInside",
            doc("<w:p xmlns:w=\"urn:elsewhere\"><w:sectPr/></w:p><w:sectPr xmlns:w=\"urn:x\"/><q:sectPr xmlns:q=\""
                + wNs + "\"/>"),
            { "<q:sectPr xmlns:q=\"" + wNs + "\"/>" } },
        { "NamespaceNameWithReferences",
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/m&#97;in\"><w:body>" + sect
                + "</w:body></w:document>",
            { sect } },
        { "ByteOrderMarkAndUnicodeText",
            "\xEF\xBB\xBF" + doc("<w:p><w:r><w:t>Gr\xC3\xBC\xC3\x9F\xE2\x80\x94 &amp; &lt;</w:t></w:r></w:p>" + sect),
            { sect } },
        { "Strict", doc(sect, "xmlns:w=\"http://purl.oclc.org/ooxml/wordprocessingml/main\""), { sect } },
    };
}

class Scanning : public ::testing::TestWithParam<Case> { };

TEST_P(Scanning, FindsTheSameElementsInPiecesOfAnySize)
{
    const Case& c = GetParam();
    const Recorder whole = scan(c.xml, c.xml.size());
    EXPECT_EQ(whole.kept, c.kept);
    ASSERT_EQ(whole.keptAt.size(), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        const auto [from, to] = whole.keptAt[i];
        EXPECT_EQ(c.xml.substr(from, to - from), c.kept[i]) << "offsets of kept element " << i;
    }
    for (std::size_t piece = 1; piece < c.xml.size(); piece += piece < 24 ? 1 : 17) {
        const Recorder pieces = scan(c.xml, piece);
        EXPECT_EQ(pieces.log, whole.log) << "pieces of " << piece;
        EXPECT_EQ(pieces.kept, whole.kept) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Scanning, ::testing::ValuesIn(cases()), [](const auto& info) { return std::string(info.param.name); });

TEST(Scanning, ReportsOffsetsOfSelfClosingTagsAndEndTags)
{
    const std::string xml = "<a><b x='1' /><c></c ></a>";
    const Recorder r = scan(xml, 3);
    const std::vector<std::string> expected
        = { "<a {} 0-3", "<b {} 3-14 /12", "</b 3-14", "<c {} 14-17", "</c 17-22", "</a 22-26" };
    EXPECT_EQ(r.log, expected);
}

struct Broken {
    const char* name;
    std::string xml;
    EngineError::Kind kind;
    std::string detail;
};

void PrintTo(const Broken& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Broken> broken()
{
    using Kind = EngineError::Kind;
    std::string nested;
    nested.reserve(3 * (engine::Limits::maxXmlDepth + 1));
    for (std::size_t i = 0; i <= engine::Limits::maxXmlDepth; ++i)
        nested += "<a>";
    return {
        { "MismatchedEndTag", doc("<w:p><w:r></w:p>"), Kind::Damaged, "</w:p> closes <w:r>" },
        { "StrayEndTag", "<a/></a>", Kind::Damaged, "closes no element" },
        { "Unclosed", "<a><b>", Kind::Damaged, "ends before </b>" },
        { "UnendedComment", "<a><!-- </a> -", Kind::Damaged, "ends inside" },
        { "UnendedCdata", "<a><![CDATA[ ]] </a>", Kind::Damaged, "ends inside" },
        { "UnendedAttributeValue", "<a b=\"/></a>", Kind::Damaged, "ends inside" },
        { "UnquotedValue", "<a b=1/>", Kind::Damaged, "not quoted" },
        { "AttributeWithoutValue", "<a b/>", Kind::Damaged, "no value" },
        { "SecondRoot", "<a/><b/>", Kind::Damaged, "second element" },
        { "NoElement", "<?xml version=\"1.0\"?><!-- nothing -->", Kind::Damaged, "no XML element" },
        { "LessThanInText", "<a>1 < 2</a>", Kind::Damaged, "starts no tag" },
        { "Doctype", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", Kind::Hostile, "DOCTYPE" },
        { "UnknownDeclaration", "<!ELEMENT a ANY><a/>", Kind::Damaged, "'<!'" },
        { "TooDeep", nested, Kind::Hostile, "deeper than " + std::to_string(engine::Limits::maxXmlDepth) + " levels" },
        { "LongName", "<" + std::string(engine::Limits::maxXmlName + 1, 'n') + "/>", Kind::Hostile,
            "longer than 64 KB" },
    };
}

class ScanningBroken : public ::testing::TestWithParam<Broken> { };

TEST_P(ScanningBroken, FailsNamingThePartAndWhy)
{
    const Broken& c = GetParam();
    for (std::size_t piece : { std::size_t(1), std::size_t(7), c.xml.size() }) {
        if (piece == 1 && c.xml.size() > 10000)
            continue;
        try {
            scan(c.xml, piece);
            ADD_FAILURE() << "accepted in pieces of " << piece;
        } catch (const EngineError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.kind(), c.kind) << message;
            EXPECT_NE(message.find("/docs/a.docx"), std::string::npos) << message;
            EXPECT_NE(message.find("word/document.xml"), std::string::npos) << message;
            EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ScanningBroken, ::testing::ValuesIn(broken()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scanning, AKeptElementIsBoundedButLongTagsElsewhereAreNot)
{
    const std::string big(engine::Limits::maxKeptElement + 10, 'v');
    // A long attribute anywhere else (VML's o:gfxdata can be large) is read through.
    const Recorder fine = scan(doc("<w:p w:x=\"" + big + "\"/>" + sect), 65536);
    EXPECT_EQ(fine.kept, std::vector<std::string> { sect });
    for (const std::string& xml :
        { doc("<w:sectPr w:x=\"" + big + "\"/>"), doc("<w:sectPr><w:pgSz/><!--" + big + "--></w:sectPr>") }) {
        try {
            scan(xml, 65536);
            ADD_FAILURE() << "kept an element larger than the bound";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), EngineError::Kind::Hostile) << e.what();
            EXPECT_NE(std::string(e.what()).find("section properties larger than 1 MB"), std::string::npos) << e.what();
        }
    }
}

} // namespace

namespace {

// Records each start tag as the scanner hands it over from within elementStart.
struct StartTags : XmlStreamScanner::Handler {
    XmlStreamScanner* scanner = nullptr;
    std::vector<std::string> tags;
    void elementStart(const XmlStreamScanner::Tag& tag) override { tags.emplace_back(scanner->startTag(tag)); }
    void elementEnd(const XmlStreamScanner::Tag&) override { }
};

// A start tag is whole in pieces of any size, with its attribute values holding ">" or "<";
// one too long to hold is handed over as "".
TEST(XmlStreamScanner, StartTagsAreHandedOverWholeInAnyPieces)
{
    const std::string xml = "<a:r xmlns:a=\"u\"><a:p a:x='1 > 0' a:y=\"&lt;\"/><!-- <a:no/> --><a:q>t</a:q>"
                            "<a:long a:v=\""
        + std::string(engine::Limits::maxKeptElement, 'v') + "\"/></a:r>";
    for (const std::size_t piece : { std::size_t(1), std::size_t(3), std::size_t(64), xml.size() }) {
        SCOPED_TRACE(piece);
        StartTags handler;
        XmlStreamScanner scanner(handler, "/docs/a.odt", "content.xml");
        handler.scanner = &scanner;
        for (std::size_t at = 0; at < xml.size(); at += piece)
            scanner.feed(std::string_view(xml).substr(at, piece));
        scanner.finish();
        EXPECT_EQ(handler.tags,
            (std::vector<std::string> { "<a:r xmlns:a=\"u\">", "<a:p a:x='1 > 0' a:y=\"&lt;\"/>", "<a:q>", "" }));
    }
}

} // namespace
