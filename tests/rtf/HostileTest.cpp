// What is not a sound RTF document fails to open with a sentence naming the file and the cause,
// within bounded time and memory, whatever it claims.
#include "FileBytes.h"
#include "RtfDocument.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Kind = engine::EngineError::Kind;

// Builds `times` copies of `piece` end to end. Reserving the full size first lets the
// million-piece inputs below be appended without the buffer growing along the way.
std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// For each malformed input, opening must throw an EngineError with the expected kind. Its message
// must contain the expected phrase and the path in double quotes. An open that returns is itself a
// failure.
TEST(RtfHostile, FailsCleanlyByName)
{
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        const char* says;
    };
    // NotWord is for bytes that are no RTF at all. Damaged is for a group left open, a \bin count
    // longer than what follows, or a number too long. Hostile is for inputs that balance but pass
    // a limit. The deep-nesting input closes every one of its million braces, so only its depth
    // can be what is refused.
    const Case cases[] = {
        { "empty", "", Kind::NotWord, "the file is empty" },
        { "not RTF", "<html>{\\rtf1}</html>", Kind::NotWord, "not an RTF document" },
        { "cut short", "{\\rtf1\\ansi {\\header HEAD\\par}body\\par", Kind::Damaged, "not all closed" },
        { "cut short inside a header", "{\\rtf1 {\\header HEAD", Kind::Damaged, "not all closed" },
        { "binary data past the end", "{\\rtf1 {\\header {\\pict\\bin4294967296 ab}}}", Kind::Damaged,
            "runs past the end" },
        { "a huge number", "{\\rtf1 \\uc99999999999999999999 x}", Kind::Damaged, "too long" },
        { "deep nesting", "{\\rtf1 " + std::string(1'000'000, '{') + std::string(1'000'000, '}') + "}", Kind::Hostile,
            "nested more than" },
        { "a million sections", "{\\rtf1 " + repeated("\\sect ", 1'000'000) + "}", Kind::Hostile,
            "more than 50000 sections" },
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("bad.rtf");
        FileBytes::write(path, c.bytes);
        try {
            // The returned document is dropped; only whether this throws matters.
            rtf::RtfDocument::open(path);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
            // The path is searched for with its quotes, so a message that merely contains the path
            // somewhere else would not pass.
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << c.name;
        }
    }
}

// Odd but sound: no group is left open, so the document opens and saves as it was.
TEST(RtfHostile, OddButSoundOpens)
{
    // Each of these must open and save back byte for byte. The second keeps closing braces past
    // the document's own and the trailing text after them. The fourth holds ten thousand header
    // groups in one section.
    const std::string cases[] = {
        "{\\rtf1 \\uc999999999\\u8364 {\\header x\\par}}", // the fallback ends at the brace
        "{\\rtf1 {\\header {\\*\\bin3 }}}}}} trailing bytes after the document",
        "{\\rtf1 {\\header \\bin x}}", // \bin without a number holds no data
        "{\\rtf1 " + repeated("{\\header x}", 10000) + "}",
    };
    // Each case gets its own TempDir, so a file left by one case is never read by the next.
    for (const std::string& bytes : cases) {
        TempDir dir;
        const std::string path = dir.file("odd.rtf");
        FileBytes::write(path, bytes);
        auto document = rtf::RtfDocument::open(path);
        document->saveAs(dir.file("copy.rtf"));
        EXPECT_EQ(FileBytes::read(dir.file("copy.rtf")), bytes);
    }
}

// A path that cannot be read gives an Io error, checked against the whole sentence rather than a
// phrase.
TEST(RtfHostile, WhatCannotBeReadIsNamed)
{
    TempDir dir;
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        { dir.file("missing.rtf"), "the file does not exist" },
        { dir.path(), "it is a folder" },
    };
    // The folder case passes the TempDir's own path, which exists but is no file.
    for (const auto& c : cases) {
        try {
            rtf::RtfDocument::open(c.path);
            ADD_FAILURE() << c.path;
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), Kind::Io);
            EXPECT_EQ(std::string(e.what()), "Cannot read \"" + c.path + "\" (" + c.says + ").");
        }
    }
}

} // namespace
