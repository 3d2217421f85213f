/*
 * Checks the character scrambler behind sample-list records. Each character becomes its
 * Windows-1252 code, and the code of the next key letter in turn is added. Sums above 255 wrap
 * back so stored codes stay within 1 to 255, and unscrambling subtracts. Characters the page lacks
 * become question marks, texts over 32767 characters fail with number 6, and pending events run
 * while a text is handled.
 */
#include "TextScramble.h"

#include "Failure.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Builds a string with one character for each Windows-1252 code.
QString fromCodes(const QList<int>& codes)
{
    QString text;
    for (int code : codes) {
        const char32_t c = Windows1252::charOf(code);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

QList<int> codesOf(const QString& text)
{
    QList<int> codes;
    // toUcs4 yields one value per character, even outside the basic plane, so each character gives
    // exactly one code.
    for (char32_t c : text.toUcs4())
        codes << Windows1252::codeOf(c);
    return codes;
}

TEST(TextScramble, EveryCodeFrom1To255RoundTripsAgainstEveryKeyPosition)
{
    // 255 codes and an 8-letter key: eight runs put every code under every key letter.
    QList<int> codes;
    for (int run = 0; run < 8; ++run)
        for (int code = 1; code <= 255; ++code)
            codes << code;
    const QString text = fromCodes(codes);
    const QString scrambled = ScrambleText(text, SampleListKey());
    EXPECT_EQ(scrambled.size(), text.size());
    // The scrambled text must differ from the input while keeping its length and staying within
    // codes 1 to 255.
    EXPECT_NE(scrambled, text);
    for (int code : codesOf(scrambled))
        ASSERT_TRUE(code >= 1 && code <= 255) << code;
    EXPECT_EQ(UnscrambleText(scrambled, SampleListKey()), text);
}

TEST(TextScramble, CodesWrapWithinOneTo255)
{
    struct Case {
        int text, key, stored;
    };
    // Worked sums: 200 + 100 = 300 wraps to 45, 155 + 100 = 255 stays, 156 + 100 = 256 wraps to 1,
    // 1 + 255 also wraps to 1, and 97 + 116 = 213.
    const Case cases[] = {
        { 200, 100, 45 }, // 300 - 255
        { 155, 100, 255 }, // the top code itself does not wrap
        { 156, 100, 1 },
        { 1, 255, 1 },
        { 97, 116, 213 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString key = fromCodes({ c.key });
        const QString stored = ScrambleText(fromCodes({ c.text }), key);
        EXPECT_EQ(codesOf(stored), QList<int> { c.stored });
        EXPECT_EQ(codesOf(UnscrambleText(stored, key)), QList<int> { c.text });
    }
}

TEST(TextScramble, KeyLettersTakeTurnsAndStartOverAfterTheLast)
{
    // "a" (97) under t o l l g a t e, then t again.
    EXPECT_EQ(codesOf(ScrambleText(QStringLiteral("aaaaaaaaa"), QStringLiteral("tollgate"))),
        (QList<int> { 213, 208, 205, 205, 200, 194, 213, 198, 213 }));
}

TEST(TextScramble, CharactersOutsideThePageBecomeQuestionMarks)
{
    const QString text = QStringLiteral("/home/zoë/€ Ω \U0001F600.docx");
    EXPECT_EQ(
        UnscrambleText(ScrambleText(text, SampleListKey()), SampleListKey()), QStringLiteral("/home/zoë/€ ? ?.docx"));
    // Empty text scrambles to empty text.
    EXPECT_EQ(ScrambleText(QString(), SampleListKey()), QString());
}

TEST(TextScramble, TextsOver32767CharactersOverflow)
{
    // 32767 characters are still accepted, and one more makes both directions throw.
    const QString longest(32767, u'x');
    EXPECT_EQ(ScrambleText(longest, SampleListKey()).size(), longest.size());
    for (auto procedure : { ScrambleText, UnscrambleText }) {
        try {
            procedure(longest + u'x', SampleListKey());
            ADD_FAILURE() << "32768 characters were accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), 6);
        }
    }
}

TEST(TextScramble, PendingEventsRunWhileATextIsScrambled)
{
    for (auto procedure : { ScrambleText, UnscrambleText }) {
        bool ran = false;
        // The zero-delay timer can only fire if the procedure processes events itself, since
        // nothing else runs the event loop here.
        QTimer::singleShot(0, [&] { ran = true; });
        procedure(QStringLiteral("/a"), SampleListKey());
        EXPECT_TRUE(ran);
    }
}
}
