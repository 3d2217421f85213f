/*
 * Checks PartName's static helpers against fixed expectations: resolving a relationship target
 * from its source part into a package part name, naming the relationships part of any part,
 * writing one part as a target from another, and taking a lower-cased extension or name.
 */
#include "PartName.h"

#include <gtest/gtest.h>

using engine::PartName;

namespace {

struct Resolution {
    std::string source;
    std::string target;
    std::optional<std::string> part;
};

TEST(PartName, ResolvesRelationshipTargets)
{
    // An empty source resolves from the package root, a leading slash makes the target absolute,
    // escapes decode, a fragment is dropped, and a target climbing above the root gives nullopt;
    // an invalid escape like %zz stays as written.
    const std::vector<Resolution> cases {
        { "word/document.xml", "header1.xml", "word/header1.xml" },
        { "word/document.xml", "/word/header1.xml", "word/header1.xml" },
        { "word/document.xml", "../customXml/item1.xml", "customXml/item1.xml" },
        { "word/document.xml", "./media/a%20b.png", "word/media/a b.png" },
        { "word/document.xml", "media/x.png#frag", "word/media/x.png" },
        { "", "word/document.xml", "word/document.xml" },
        { "word/document.xml", "../../etc/passwd", std::nullopt },
        { "word/sub/footer.xml", "../media/%zz.png", "word/media/%zz.png" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartName::resolve(c.source, c.target), c.part) << c.source << " -> " << c.target;
}

TEST(PartName, NamesRelationshipPartsAndTargets)
{
    EXPECT_EQ(PartName::relsOf(""), "_rels/.rels");
    EXPECT_EQ(PartName::relsOf("word/document.xml"), "word/_rels/document.xml.rels");
    EXPECT_EQ(PartName::relsOf("word/header.xml"), "word/_rels/header.xml.rels");
    EXPECT_EQ(PartName::relativeTarget("word/document.xml", "word/header7.xml"), "header7.xml");
    EXPECT_EQ(PartName::relativeTarget("word/document.xml", "other/header7.xml"), "/other/header7.xml");
    EXPECT_EQ(PartName::relativeTarget("word/document.xml", "word/sub/header7.xml"), "/word/sub/header7.xml");
    EXPECT_EQ(PartName::extension("word/Media/IMAGE.PNG"), "png");
    EXPECT_EQ(PartName::extension("word.d/noext"), "");
    EXPECT_EQ(PartName::lower("Word/Header1.XML"), "word/header1.xml");
}

} // namespace
