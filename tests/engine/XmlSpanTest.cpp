#include "XmlSpan.h"

#include <gtest/gtest.h>

using engine::XmlSpan;

namespace {

struct SpanCase {
    std::string xml;
    std::size_t start;
    std::string element; // the whole element, or "" when no span is expected
    std::string content;
};

TEST(XmlSpan, FindsTheWholeElementAndItsContent)
{
    const std::vector<SpanCase> cases {
        { "<a><b x=\"1\">t</b></a>", 3, "<b x=\"1\">t</b>", "t" },
        { "<a><b/><c/></a>", 3, "<b/>", "" },
        { "<s><s><s/></s><s>x</s></s>tail", 0, "<s><s><s/></s><s>x</s></s>", "<s><s/></s><s>x</s>" },
        { "<b q='a>b' r=\"/>\">x</b>", 0, "<b q='a>b' r=\"/>\">x</b>", "x" },
        { "<b><!-- </b> --><![CDATA[</b>]]><?pi </b>?></b>", 0, "<b><!-- </b> --><![CDATA[</b>]]><?pi </b>?></b>",
            "<!-- </b> --><![CDATA[</b>]]><?pi </b>?>" },
        { "<b><c>", 0, "", "" },
        { "<b><!-- never closed", 0, "", "" },
        { "text", 0, "", "" },
    };
    for (const auto& c : cases) {
        const auto span = XmlSpan::scan(c.xml, c.start);
        if (c.element.empty()) {
            EXPECT_FALSE(span) << c.xml;
            continue;
        }
        ASSERT_TRUE(span) << c.xml;
        EXPECT_EQ(c.xml.substr(span->start, span->end - span->start), c.element);
        EXPECT_EQ(c.xml.substr(span->openEnd, span->closeStart - span->openEnd), c.content);
    }
}

TEST(XmlSpan, LocatesParsedNodesInTheOriginalBytes)
{
    const std::string xml
        = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<w:r xmlns:w=\"u\"><w:x a=\"&amp;&amp;\">&lt;&lt;</w:x><w:y/></w:r>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size()));
    const auto y = XmlSpan::of(xml, doc.document_element().child("w:y"));
    ASSERT_TRUE(y);
    EXPECT_EQ(xml.substr(y->start, y->end - y->start), "<w:y/>");
    const auto root = XmlSpan::of(xml, doc.document_element());
    ASSERT_TRUE(root);
    EXPECT_EQ(xml.substr(root->closeStart), "</w:r>");
}

} // namespace
