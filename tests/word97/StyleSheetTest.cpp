// The paragraph styles of a style sheet: each style's own modifiers and its bases', and sheets
// whose chains of bases do not end read as none.
#include "StyleSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using word97::StyleSheet;

namespace {

// Little-endian, low byte first.
void put16(std::string& bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// An absent style is written as a zero-length entry; the base shares a 16-bit word with the kind,
// in the bits above the low four.
struct StyleEntry {
    bool present;
    std::uint16_t kind; // 1 paragraph, 2 character
    std::uint16_t base;
    std::string modifiers;
};

// A sheet with ten-byte fixed parts, each style named "S".
std::string sheet(const std::vector<StyleEntry>& styles)
{
    std::string out;
    // The first word gives the length of the header that follows: 18 bytes, namely the style
    // count, the fixed-part size 10 and 14 zero bytes.
    put16(out, 18);
    put16(out, static_cast<std::uint16_t>(styles.size()));
    put16(out, 10);
    out += std::string(14, '\0');
    for (std::size_t istd = 0; istd < styles.size(); ++istd) {
        const StyleEntry& s = styles[istd];
        std::string std;
        if (s.present) {
            // These two words and the six zero bytes make up the 10-byte fixed part declared in
            // the header.
            put16(std, 0x0FFE);
            put16(std, static_cast<std::uint16_t>(s.kind | s.base << 4));
            std += std::string(6, '\0');
            // The name: a length of one, the unit 'S' and a terminating zero.
            put16(std, 1);
            put16(std, u'S');
            put16(std, 0);
            // Only paragraph styles get a modifier block: its length counts the two-byte style
            // index plus the modifiers, and an odd-length block is padded to an even size.
            if (s.kind == 1) {
                put16(std, static_cast<std::uint16_t>(2 + s.modifiers.size()));
                put16(std, static_cast<std::uint16_t>(istd));
                std += s.modifiers;
                if (s.modifiers.size() % 2)
                    std += '\0';
            }
        }
        // Each entry is preceded by its byte length, which is 0 for an absent style.
        put16(out, static_cast<std::uint16_t>(std.size()));
        out += std;
    }
    return out;
}

// Three distinct three-byte modifiers, used only as markers to tell whose modifiers appear in a
// chain.
const std::string frame("\x1b\x26\x60", 3), inTable("\x16\x24\x01", 3), keep("\x05\x24\x01", 3);

TEST(StyleSheet, GathersAStylesModifiersWithItsBases)
{
    // Style 0 has no base, 1 is absent, 2 is a character style, 3 is based on 0 and 4 is based on
    // 3.
    const auto styles = StyleSheet::parse(sheet({ { true, 1, StyleSheet::noStyle, keep }, { false, 0, 0, "" },
        { true, 2, StyleSheet::noStyle, "" }, { true, 1, 0, frame }, { true, 1, 3, inTable } }));
    ASSERT_TRUE(styles);
    struct Case {
        std::uint16_t istd;
        std::vector<std::string> chain;
    };
    // A chain lists the style's own modifiers first and then each base's, so style 4 gives
    // inTable, then frame from 3, then keep from 0.
    const Case cases[] = {
        { 0, { keep } },
        { 3, { frame, keep } },
        { 4, { inTable, frame, keep } },
        // Missing or past the sheet: the Normal style's.
        { 1, { keep } },
        { 9, { keep } },
        { 0xFFFF, { keep } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.istd);
        const auto chain = styles->paragraphModifiers(c.istd);
        ASSERT_TRUE(chain);
        EXPECT_EQ(*chain, c.chain);
    }
}

TEST(StyleSheet, ChainsThatDoNotEndAndSheetsCutShortReadAsNone)
{
    // Styles 1 and 2 name each other as bases, so style 1's chain never ends and gives none, while
    // style 0 is unaffected by the loop.
    const auto looped
        = StyleSheet::parse(sheet({ { true, 1, StyleSheet::noStyle, "" }, { true, 1, 2, frame }, { true, 1, 1, "" } }));
    ASSERT_TRUE(looped);
    EXPECT_EQ(looped->paragraphModifiers(1), std::nullopt);
    EXPECT_TRUE(looped->paragraphModifiers(0));

    // A base that points at an absent style gives none, rather than falling back to style 0.
    const auto toMissing = StyleSheet::parse(sheet({ { true, 1, 1, "" }, { false, 0, 0, "" } }));
    ASSERT_TRUE(toMissing);
    EXPECT_EQ(toMissing->paragraphModifiers(0), std::nullopt);

    const std::string whole = sheet({ { true, 1, StyleSheet::noStyle, frame } });
    // Every proper prefix of a valid sheet, the empty one included, must fail to parse.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(StyleSheet::parse(whole.substr(0, cut)).has_value()) << cut;
}

} // namespace
