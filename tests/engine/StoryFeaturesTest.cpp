// What a story shows besides text, as a preview names it.
#include "Document.h"
#include "DocxBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using engine::Document;
using engine::StoryKind;
using engine::StorySlot;

namespace {

std::vector<std::string> featuresOf(const std::string& blocks)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.story('H', blocks);
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));
    return Document::open(dir.file("in.docx"))->storyFeatures({ 0, StoryKind::Header, StorySlot::Default });
}

TEST(StoryFeatures, NamesPicturesTablesAndFieldsOnceEachInOrder)
{
    struct Case {
        const char* name;
        std::string blocks;
        std::vector<std::string> features;
    };
    const Case cases[] = {
        { "text only", DocxBuilder::paragraph("Letterhead"), {} },
        { "table", "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>", { "table" } },
        { "simple field",
            "<w:p><w:fldSimple w:instr=\" PAGE  \\* MERGEFORMAT\"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>",
            { "field PAGE" } },
        { "complex fields, one repeated",
            "<w:p><w:r><w:instrText xml:space=\"preserve\"> "
            "</w:instrText></w:r><w:r><w:instrText>NUMPAGES</w:instrText></w:r>"
            "<w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:instrText>NUMPAGES\\*Arabic</w:instrText></w:r></w:p>",
            { "field NUMPAGES", "field PAGE" } },
        { "picture then table",
            "<w:p><w:r><w:pict><v:shape/></w:pict></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:drawing/></w:r></w:p></"
            "w:tc>"
            "</w:tr></w:tbl><w:p/>",
            { "picture", "table" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(featuresOf(c.blocks), c.features) << c.name;
}

TEST(StoryFeatures, ASlotWithoutStoryHasNone)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.story('H', DocxBuilder::paragraph("Head"));
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));
    EXPECT_TRUE(
        Document::open(dir.file("in.docx"))->storyFeatures({ 0, StoryKind::Footer, StorySlot::Default }).empty());
}

} // namespace
