// Walking a list of property modifiers: each size as its code or its operand spells it, and a
// list that cannot be read to its end said so.
#include "PropertyModifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case pairs a modifier list with whether forEachModifier should read it to its end, and the
// codes it should visit in order; a code is the first two bytes of its modifier read
// little-endian, so bytes 16 24 visit as 0x2416.
struct Case {
    const char* name;
    std::string grpprl;
    bool readable;
    std::vector<std::uint16_t> codes; // what is visited, in order
};

// The unreadable cases list no codes because their codes are never compared: only a readable list
// has its visits checked.
const Case kCases[] = {
    { "fixed sizes: one, two, four and three bytes",
        std::string("\x16\x24\x01\x18\x84\xf8\xff\x49\x66\x01\x00\x00\x00\x2a\xf6\x01\x02\x03", 18), true,
        { 0x2416, 0x8418, 0x6649, 0xF62A } },
    { "a size byte, then a fixed one", std::string("\x0d\xc6\x02\xaa\xbb\x03\x24\x01", 8), true, { 0xC60D, 0x2403 } },
    { "tab changes with their size in their first byte", std::string("\x15\xc6\x02\x00\x00\x03\x24\x01", 8), true,
        { 0xC615, 0x2403 } },
    { "tab changes counted when their size byte is 255",
        std::string("\x15\xc6\xff\x01\x10\x00\x20\x00\x01\x30\x00\x05\x03\x24\x01", 15), true, { 0xC615, 0x2403 } },
    { "a table definition with a two-byte size", std::string("\x08\xd6\x03\x00\xaa\xbb\x03\x24\x01", 9), true,
        { 0xD608, 0x2403 } },
    { "one byte of padding at the end", std::string("\x03\x24\x01\x00", 4), true, { 0x2403 } },
    { "an operand cut short", std::string("\x18\x84\xf8", 3), false, {} },
    { "a size byte past the end", std::string("\x0d\xc6\x05\x01", 4), false, {} },
    { "counted tab changes cut short", std::string("\x15\xc6\xff\x02\x10\x00", 6), false, {} },
};

TEST(PropertyModifiers, VisitsEachModifierWhole)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> codes;
        std::size_t covered = 0;
        // The callback gets each code, the rest of its modifier as the operand (a size byte
        // included) and the offset of its code; "a size byte, then a fixed one" visits at 0 with
        // operand 02 aa bb, so the next modifier must start at 0 + 2 + 3 = 5.
        const bool readable
            = word97::forEachModifier(c.grpprl, [&](std::uint16_t sprm, std::string_view operand, std::size_t at) {
                  codes.push_back(sprm);
                  // Each visit must begin exactly where the previous one ended, so no byte is
                  // skipped or read twice.
                  EXPECT_EQ(at, covered);
                  covered = at + 2 + operand.size();
              });
        EXPECT_EQ(readable, c.readable);
        if (c.readable) {
            EXPECT_EQ(codes, c.codes);
            // At most one trailing byte may go unvisited, as in the padding case, where 3 of 4
            // bytes are covered.
            EXPECT_GE(covered + 1, c.grpprl.size());
        }
    }
}

} // namespace
