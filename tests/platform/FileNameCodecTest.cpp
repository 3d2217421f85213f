#include "FileNameCodec.h"

#include <gtest/gtest.h>

namespace {

struct Name {
    const char* bytes;
    const char* visible; // how a message shows it
};

// Every byte string round-trips; valid UTF-8 reads as the text it is.
TEST(FileNameCodec, EveryNameComesBackAsItsBytes)
{
    const Name names[] = {
        { "plain.docx", "plain.docx" },
        { "caf\xC3\xA9.docx", "caf\xC3\xA9.docx" },
        { "caf\xE9.docx", "caf\\xE9.docx" }, // Latin-1
        { "\xFF\xFE", "\\xFF\\xFE" },
        { "\xC3", "\\xC3" }, // a sequence cut short at the end
        { "\xC3(", "\\xC3(" }, // ... and in the middle
        { "\xC0\xAF", "\\xC0\\xAF" }, // an overlong "/"
        { "\xED\xB2\x80", "\\xED\\xB2\\x80" }, // an encoded surrogate is not UTF-8 either
        { "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80" }, // past U+10FFFF
        { "\xF0\x90\x82\x80 ok", "\xF0\x90\x82\x80 ok" }, // U+10080: its low half lies in the reserved range
        { "line\nbreak", "line\nbreak" },
        { "\x80", "\\x80" },
        { "", "" },
    };
    for (const Name& n : names) {
        const QByteArray bytes(n.bytes);
        const QString decoded = FileNameCodec::decode(bytes);
        EXPECT_EQ(FileNameCodec::encode(decoded), bytes) << n.bytes;
        EXPECT_EQ(FileNameCodec::visible(decoded), QString::fromUtf8(n.visible)) << n.bytes;
        EXPECT_EQ(FileNameCodec::hasRawBytes(decoded), std::string(n.bytes) != n.visible) << n.bytes;
        EXPECT_EQ(FileNameCodec::decode(std::string(n.bytes)), decoded);
    }
}

TEST(FileNameCodec, ValidTextDecodesAsQtDoes)
{
    const QByteArray text("Kapitel \xC3\xBC\xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(FileNameCodec::decode(text), QString::fromUtf8(text));
    EXPECT_EQ(FileNameCodec::encode(QString::fromUtf8(text)), text);
}

// Two names that differ only in a byte that is not UTF-8 stay two names.
TEST(FileNameCodec, NamesThatQtWouldMergeStayApart)
{
    const QString latin = FileNameCodec::decode(QByteArray("caf\xE9"));
    const QString other = FileNameCodec::decode(QByteArray("caf\xE8"));
    EXPECT_NE(latin, other);
    EXPECT_EQ(QString::fromUtf8("caf\xE9"), QString::fromUtf8("caf\xE8")) << "what Qt alone makes of them";
}

// On a log line every name stays one line, and a line passed on twice (by a worker, then by
// the run) reads the same; in a report or a summary every name also reads apart.
TEST(FileNameCodec, LinesAndReportsShowEveryNameApart)
{
    struct Case {
        const char* bytes;
        const char* line;
        const char* report;
    };
    const Case cases[] = {
        { "plain.docx", "plain.docx", "plain.docx" },
        { "caf\xE9.docx", "caf\\xE9.docx", "caf\\xE9.docx" },
        { "caf\\xE9.docx", "caf\\xE9.docx", "caf\\\\xE9.docx" }, // spelt with a backslash
        { "two\nlines\r\tx", "two\\nlines\\r\\tx", "two\\nlines\\r\\tx" },
        { "red\x1B[31m\x7F", "red\\x1B[31m\\x7F", "red\\x1B[31m\\x7F" },
        { "next\xC2\x85line \xE2\x80\xA8", "next\\u0085line \\u2028", "next\\u0085line \\u2028" },
        { "caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9" },
    };
    for (const Case& c : cases) {
        const QString name = FileNameCodec::decode(QByteArray(c.bytes));
        EXPECT_EQ(FileNameCodec::oneLine(name), QString::fromUtf8(c.line)) << c.bytes;
        EXPECT_EQ(FileNameCodec::oneLine(FileNameCodec::oneLine(name)), QString::fromUtf8(c.line)) << c.bytes;
        EXPECT_EQ(FileNameCodec::escaped(name), QString::fromUtf8(c.report)) << c.bytes;
    }
}

} // namespace
