// The piece table's edits: characters removed or copied by splitting pieces, the text bytes
// never moving and a copy showing the very bytes of its original.
#include "PieceTable.h"

#include <gtest/gtest.h>

#include <string>

using word97::PieceTable;

namespace {

void put32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

struct Piece {
    std::uint32_t characters;
    std::uint32_t byte; // where its text starts in the main stream
    bool compressed;
};

// A piece table of the given pieces, after a property modifier group it must keep as it is.
std::string clx(const std::vector<Piece>& pieces)
{
    std::string plc;
    std::uint32_t cp = 0;
    for (const Piece& p : pieces) {
        put32(plc, cp);
        cp += p.characters;
    }
    put32(plc, cp);
    for (const Piece& p : pieces) {
        plc += std::string(2, '\0');
        put32(plc, p.compressed ? (p.byte * 2) | 0x40000000 : p.byte);
        plc += std::string("\x00\x00", 2);
    }
    std::string out = std::string("\x01\x03\x00\x26\x24\x01", 6);
    out += '\x02';
    put32(out, static_cast<std::uint32_t>(plc.size()));
    return out + plc;
}

// "Body|" in one byte a character at 0, "Head|Foot|" in two bytes a character at 16.
std::string mainStream()
{
    std::string main = "Body\r" + std::string(11, '\0');
    for (const char c : std::string("Head\rFoot\r"))
        main += std::string { c, '\0' };
    return main;
}

std::string text(const PieceTable& table, const std::string& main)
{
    std::string out;
    for (const char16_t c : table.text(main, 0, table.characterCount()))
        out += c == u'\r' ? '|' : static_cast<char>(c);
    return out;
}

TEST(PieceTable, CopiesAndRemovesWithoutMovingAByte)
{
    const std::string main = mainStream();
    auto table = PieceTable::parse(clx({ { 5, 0, true }, { 10, 16, false } }), main.size());
    ASSERT_TRUE(table);
    ASSERT_EQ(text(*table, main), "Body|Head|Foot|");

    struct Step {
        const char* name;
        bool copy;
        std::uint32_t at, from, to;
        const char* expected;
    };
    const Step steps[] = {
        { "a copy across both encodings, before its original", true, 2, 3, 7, "Boy|Hedy|Head|Foot|" },
        { "a copy at the end, after its original", true, 19, 9, 14, "Boy|Hedy|Head|Foot|Head|" },
        { "a removal over the first copy", false, 0, 1, 7, "By|Head|Foot|Head|" },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.copy)
            table->insertCopy(s.at, s.from, s.to);
        else
            table->remove(s.from, s.to);
        EXPECT_EQ(text(*table, main), s.expected);
        // The table's bytes read back as the same table, the modifier group first and unchanged.
        const std::string bytes = table->bytes();
        EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x03\x00\x26\x24\x01", 6));
        const auto again = PieceTable::parse(bytes, main.size());
        ASSERT_TRUE(again);
        EXPECT_EQ(text(*again, main), s.expected);
    }
    // The copy of "Head|" shows the bytes its original shows.
    EXPECT_EQ(table->byteRanges(13, 18), table->byteRanges(3, 8));
}

} // namespace
