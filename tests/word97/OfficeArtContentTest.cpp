/*
 * Builds drawing records by hand and checks how OfficeArtContent reads and edits them. Layout
 * assembles a drawing group holding one stored picture, then a main drawing and a header drawing,
 * each after one marker byte (0 and 1), and keeps the header drawing's shapes and trailing records
 * as strings a case can swap. The tests remove header shapes and read the counts back at fixed
 * offsets, renumber anchors and text ids, ask for refusals, and feed in damaged byte runs the
 * parser must reject. headerDrawingAt assumes the header drawing comes last and appears once.
 */
#include "OfficeArtContent.h"

#include "LittleEndian.h"

#include <gtest/gtest.h>

using word97::le32;
using word97::OfficeArtContent;

namespace {

std::string u32(std::uint32_t value)
{
    std::string out;
    word97::appendLe32(out, value);
    return out;
}

// Every record starts with 8 bytes: the instance shifted left by 4 with 0xF in the low bits for a
// container, then the type, then the data's length.
std::string record(std::uint16_t type, std::uint16_t instance, const std::string& data, bool container = false)
{
    std::string out(8, '\0');
    word97::putLe16(out, 0, static_cast<std::uint16_t>(instance << 4 | (container ? 0xF : 0x0)));
    word97::putLe16(out, 2, type);
    word97::putLe32(out, 4, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

std::string container(std::uint16_t type, const std::string& data)
{
    return record(type, 0, data, true);
}

// Each property is a 16-bit id and a 32-bit value, 6 bytes in all; the record's instance is their
// count.
std::string properties(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& values)
{
    std::string data;
    for (const auto& [id, value] : values) {
        data += std::string(2, '\0');
        word97::putLe16(data, data.size() - 2, id);
        data += u32(value);
    }
    return record(0xF00B, static_cast<std::uint16_t>(values.size()), data);
}

// The id record comes first in the shape container; `more` appends properties, an anchor and text
// records.
std::string shape(std::uint32_t id, const std::string& more = {})
{
    return container(0xF004, record(0xF00A, 0, u32(id) + u32(0xA00)) + more);
}

std::string anchor(std::uint32_t index)
{
    return record(0xF010, 0, u32(index));
}

// The stored picture's record has 36 bytes of data with its reference count at offset 24.
std::string picture(std::uint32_t references)
{
    std::string data(36, '\0');
    word97::putLe32(data, 24, references);
    return record(0xF007, 6, data);
}

struct Layout {
    // Two references, one each for 1025 and 1026, whose property 0x4104 is 1.
    std::string pictures = picture(2);
    // Anchored in the header shape table's order but listed in another, as Word may.
    std::string headerShapes = shape(1025, properties({ { 0x4104, 1 } }) + anchor(1))
        + shape(1026, properties({ { 0x4104, 1 } }) + anchor(3))
        + shape(1027, properties({ { 0x0080, 0x10000 } }) + anchor(0) + record(0xF00D, 0, u32(0)))
        + shape(1028, properties({ { 0x0080, 0x20000 } }) + anchor(2) + record(0xF00D, 0, u32(0)));
    std::string afterGroup;
    // Values above 1 repeat the header drawing, which parse must reject.
    int headerDrawings = 1;

    // The drawing group: its counts, then one stored picture.
    std::string drawingGroup() const
    {
        // The third of the eight counts, 7, is the saved-shapes count that removal lowers;
        // savedShapesAt points at it.
        return container(0xF000,
            record(0xF006, 0, u32(3074) + u32(3) + u32(7) + u32(2) + u32(1) + u32(5) + u32(2) + u32(2))
                + container(0xF001, pictures));
    }
    // The main drawing comes first, as Word often writes it; the header drawing counts 5 shapes.
    std::string bytes() const
    {
        const std::string mainDrawing
            = container(0xF002, record(0xF008, 2, u32(1) + u32(2049)) + container(0xF003, shape(2048)) + shape(2049));
        // Its 0xF008 record holds 5 and 1028, the first being the shape count headerShapeCount
        // reads; shapes 1024 to 1028 sit in one 0xF003 container.
        const std::string headerDrawing = container(
            0xF002, record(0xF008, 1, u32(5) + u32(1028)) + container(0xF003, shape(1024) + headerShapes) + afterGroup);
        std::string out = drawingGroup() + '\0' + mainDrawing;
        for (int i = 0; i < headerDrawings; ++i)
            out += '\1' + headerDrawing;
        return out;
    }
    std::size_t headerDrawingAt() const { return bytes().size() - headerDrawingSize(); }
    std::size_t headerDrawingSize() const
    {
        // One marker byte, the 0xF002 header, the 16-byte 0xF008 record and the 0xF003 header,
        // then the shapes and afterGroup.
        return 1 + 8 + 16 + 8 + shape(1024).size() + headerShapes.size() + afterGroup.size();
    }
};

// Where the drawing group's counts put the shapes saved, past its header and its own record's.
constexpr std::size_t savedShapesAt = 8 + 8 + 8, pictureReferencesAt = 8 + 8 + 32 + 8 + 8 + 24;

// Skips the marker byte and two record headers to reach the header drawing's shape count.
std::uint32_t headerShapeCount(const OfficeArtContent& content)
{
    return le32(content.bytes(), Layout().headerDrawingAt() + 1 + 8 + 8);
}

} // namespace

TEST(OfficeArtContent, RemovingShapesKeepsTheCountsTheDrawingsHold)
{
    const std::string original = Layout().bytes();
    auto content = OfficeArtContent::parse(original);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->headerShapes().size(), 4u);
    const std::size_t pictureShape = content->headerShape(1025)->size;
    EXPECT_EQ(content->removalRefusal({ 1025, 1027 }), "");

    content->remove({ 1025, 1027 });
    // The removed shapes held anchors 1 and 0; the rest close up, so 1028 goes from 2 to 0 and
    // 1026 from 3 to 1.
    content->renumberAnchors({ 0, 1 });
    EXPECT_EQ(content->headerShape(1025), nullptr);
    EXPECT_EQ(content->headerShape(1027), nullptr);
    ASSERT_NE(content->headerShape(1026), nullptr);
    EXPECT_EQ(content->headerShape(1026)->anchor, 1);
    EXPECT_EQ(content->headerShape(1028)->anchor, 0);
    // pictureReferencesAt is 88: the group's 8-byte header, the 40-byte counts record, the 0xF001
    // and 0xF007 headers, then 24 bytes into the picture's data. Removing 1025 leaves 2 − 1 = 1.
    EXPECT_EQ(le32(content->bytes(), pictureReferencesAt), 1u);
    // Two shapes fewer, so the header drawing's 5 becomes 3 and the group's saved 7 becomes 5.
    EXPECT_EQ(headerShapeCount(*content), 3u);
    EXPECT_EQ(le32(content->bytes(), savedShapesAt), 5u);
    // Strictly less, because 1027 goes along with the picture shape.
    EXPECT_LT(content->bytes().size(), original.size() - pictureShape);
    // The main drawing keeps its bytes; what is left reads as before.
    const std::size_t mainDrawing = Layout().drawingGroup().size(), headerDrawing = Layout().headerDrawingAt();
    // The header drawing only shrinks and comes last, so the bytes before it keep their offsets.
    EXPECT_EQ(content->bytes().substr(mainDrawing, headerDrawing - mainDrawing),
        original.substr(mainDrawing, headerDrawing - mainDrawing));
    const auto again = OfficeArtContent::parse(content->bytes());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->headerShapes().size(), 2u);

    // The last reference to the picture goes too.
    content->remove({ 1026 });
    EXPECT_EQ(le32(content->bytes(), pictureReferencesAt), 0u);
    EXPECT_EQ(headerShapeCount(*content), 2u);
}

TEST(OfficeArtContent, TextBoxIdentifiersFollowTheirStories)
{
    auto content = OfficeArtContent::parse(Layout().bytes());
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->headerShape(1027)->textBox);
    EXPECT_FALSE(content->headerShape(1025)->textBox);
    content->remove({ 1027 });
    // Story 2's text id 0x20000 becomes story 1's 0x10000 once the first text box is gone.
    content->renumberTextIds(2, 1);
    ASSERT_NE(content->headerShape(1028), nullptr);
    EXPECT_EQ(content->headerShape(1028)->textIds, std::vector<std::uint32_t> { 0x10000 });
}

TEST(OfficeArtContent, RefusesOnlyWhatItCannotKeepConsistent)
{
    struct Case {
        const char* name;
        Layout layout;
        std::vector<std::uint32_t> ids;
        const char* cause;
    };
    Layout once, missingPicture, rules;
    once.pictures = picture(1);
    // 1025 names picture 2 though only one picture is stored; 1026 carries only property 0x4186
    // and no 0x4104, so removing it alone is allowed.
    missingPicture.headerShapes
        = shape(1025, properties({ { 0x4104, 2 } })) + shape(1026, properties({ { 0x4186, 0 } }));
    rules.afterGroup = container(0xF005, record(0xF012, 0, std::string(24, '\0')));
    const Case cases[] = {
        { "unknown shape", Layout(), { 1025, 2049 }, "missing from the header drawing" },
        { "shape twice", Layout(), { 1025, 1025 }, "place the same shape" },
        { "picture counted once", once, { 1025, 1026 }, "used more often than the document counts" },
        { "picture not stored", missingPicture, { 1025 }, "picture the document does not store" },
        { "no picture", missingPicture, { 1026 }, "" },
        { "connector rules", rules, { 1025 }, "connector or callout rules" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = OfficeArtContent::parse(c.layout.bytes());
        ASSERT_TRUE(content);
        const std::string why = content->removalRefusal(c.ids);
        // An empty cause means the removal must be allowed.
        if (*c.cause == '\0') {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.cause), std::string::npos) << why;
        }
    }
}

TEST(OfficeArtContent, DamagedDrawingsAreNotRead)
{
    const std::string good = Layout().bytes();
    std::string wrongLength = good;
    // Offset 4 is the drawing group's length, set one past what its data holds.
    word97::putLe32(wrongLength, 4, le32(good, 4) + 1);
    Layout twice;
    twice.headerDrawings = 2;
    // Cut three bytes short, a wrong group length, the group header dropped, a trailing marker
    // with no drawing, and two header drawings.
    const std::string cases[]
        = { good.substr(0, good.size() - 3), wrongLength, good.substr(8), good + '\1', twice.bytes() };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(OfficeArtContent::parse(bytes));
    EXPECT_TRUE(OfficeArtContent::parse(good));
}
