/*
 * Checks how stored texts convert: IntegerValue reads numeric text, exponent form included, and
 * rounds it to an int, and TruthValue reads True or False in any letter case or a number where
 * nonzero is true. Both throw Failure on text that is neither, and TruthText writes the two values
 * back.
 */
#include "Conversions.h"

#include "Failure.h"

#include <gtest/gtest.h>

namespace {
TEST(Conversions, IntegerAndTruthValuesOfStoredTexts)
{
    // Halves round to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    struct IntCase {
        const char* text;
        int value;
    } ints[] = {
        { "0", 0 },
        { "1", 1 },
        { " 1 ", 1 },
        { "-1", -1 },
        { "2.5", 2 },
        { "3.5", 4 },
        { "1e1", 10 },
    };
    for (const auto& c : ints)
        EXPECT_EQ(IntegerValue(QLatin1String(c.text)), c.value) << c.text;

    struct BoolCase {
        const char* text;
        bool value;
    } bools[] = {
        { "True", true },
        { "true", true },
        { "TRUE", true },
        { "False", false },
        { "fAlSe", false },
        { "0", false },
        { "1", true },
        { "-1", true },
        { "0.0", false },
        { "2", true },
    };
    for (const auto& c : bools)
        EXPECT_EQ(TruthValue(QLatin1String(c.text)), c.value) << c.text;

    // Neither conversion falls back to a default; empty text, other words, trailing letters, hex,
    // inf and nan all throw.
    for (const char* bad : { "", "x", "yes", "1x", "0x10", "inf", "nan", "Truth" }) {
        EXPECT_THROW(TruthValue(QLatin1String(bad)), Failure) << bad;
        EXPECT_THROW(IntegerValue(QLatin1String(bad)), Failure) << bad;
    }
    // Well-formed numeric text can still throw: 99999 is refused rather than converted.
    EXPECT_THROW(IntegerValue(QStringLiteral("99999")), Failure);
    EXPECT_EQ(TruthText(true), QStringLiteral("True"));
    EXPECT_EQ(TruthText(false), QStringLiteral("False"));
}
}
