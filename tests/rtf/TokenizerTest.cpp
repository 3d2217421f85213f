// The tokenizer cuts RTF as its readers do: groups, control words with their numbers and the
// space that ends them, symbols, \'hh, \uN with as many fallback characters as \ucN says, and
// \binN data whatever bytes it holds.
#include "Tokenizer.h"
#include "EngineError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rtf::Token;
using rtf::Tokenizer;

// Each token in short: { } W(name,N) S(c) T(text) H(hex) U(unit) B(data).
std::string describe(const std::string& bytes)
{
    // Runs the tokenizer to the end and writes each token in the short form above, so each case
    // compares one string. Hex and Unicode print their parameter in decimal, so \'e9 comes out as
    // H(233).
    Tokenizer tokens(bytes, "t.rtf");
    Token t;
    std::string out;
    while (tokens.next(t)) {
        if (!out.empty())
            out += ' ';
        switch (t.kind) {
        case Token::Kind::Open:
            out += '{';
            break;
        case Token::Kind::Close:
            out += '}';
            break;
        case Token::Kind::Word:
            out += "W(" + std::string(t.name) + (t.hasParameter ? "," + std::to_string(t.parameter) : "") + ")";
            break;
        case Token::Kind::Symbol:
            out += "S(" + std::string(t.name) + ")";
            break;
        case Token::Kind::Text:
            out += "T(" + std::string(t.name) + ")";
            break;
        case Token::Kind::Hex:
            out += "H(" + std::to_string(t.parameter) + ")";
            break;
        case Token::Kind::Unicode:
            out += "U(" + std::to_string(t.parameter) + ")";
            break;
        // Binary tokens show the raw bytes from dataBegin to end, so braces or backslashes held in
        // \bin data appear as they stand.
        case Token::Kind::Binary:
            out += "B(" + bytes.substr(t.dataBegin, t.end - t.dataBegin) + ")";
            break;
        }
    }
    return out;
}

TEST(RtfTokenizer, CutsAsReadersDo)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* tokens;
    };
    const Case cases[] = {
        { "words and text", "{\\rtf1\\ansi Hello}", "{ W(rtf,1) W(ansi) T(Hello) }" },
        { "one space ends a word, the next is text", "\\b  x", "W(b) T( x)" },
        { "negative numbers; a hyphen without digits is not one", "\\fs-24x\\li-\\par",
            "W(fs,-24) T(x) W(li) T(-) W(par)" },
        { "symbols", "\\\\\\{\\}\\~\\-\\_\\*", "S(\\) S({) S(}) S(~) S(-) S(_) S(*)" },
        { "a line break after a backslash", "a\\\nb", "T(a) S(\n) T(b)" },
        { "hex bytes", "caf\\'e9\\'E9!", "T(caf) H(233) H(233) T(!)" },
        { "one fallback character by default", "\\u8364\\'80x", "U(8364) T(x)" },
        { "fallback counted per \\uc, for its group only", "{\\uc2\\u8364 abc}\\u8364 yz",
            "{ W(uc,2) U(8364) T(c) } U(8364) T(z)" },
        { "a control word stands for one fallback character", "\\uc1\\u8364\\emdash x", "W(uc,1) U(8364) T(x)" },
        { "a brace ends the fallback", "\\uc3\\u8364{x}", "W(uc,3) U(8364) { T(x) }" },
        { "units written signed", "\\u-10179?\\u-8704?", "U(55357) U(56832)" },
        { "\\uc0: no fallback", "\\uc0\\u233 e", "W(uc,0) U(233) T(e)" },
        { "binary data of any bytes", "{\\bin6 }{\\x\\}z}", "{ B(}{\\x\\}) T(z) }" },
        { "binary data without a space", "\\bin2abc", "B(ab) T(c)" },
        { "ignorable destination", "{\\*\\blob data}", "{ S(*) W(blob) T(data) }" },
    };
    // In \bin6 the space ends the word and the next six bytes are data although they hold braces.
    // \bin2abc has no space, so ab is data and c is text.
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.bytes), c.tokens) << c.name;
}

TEST(RtfTokenizer, TokensCoverTheirBytes)
{
    // One input holding a control word with its ending space, a hex byte, a Unicode unit with its
    // fallback and \bin data, so each kind's extent is checked.
    const std::string bytes = "{\\fs24 a\\'e9\\u8364?\\bin2 xy}";
    Tokenizer tokens(bytes, "t.rtf");
    Token t;
    std::size_t at = 0;
    std::vector<std::string> pieces;
    while (tokens.next(t)) {
        EXPECT_EQ(t.begin, at); // nothing skipped, nothing read twice
        pieces.push_back(bytes.substr(t.begin, t.end - t.begin));
        at = t.end;
    }
    // Reaching the size means the last token ends on the last byte, with nothing after it left
    // unread.
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(pieces, (std::vector<std::string> { "{", "\\fs24 ", "a", "\\'e9", "\\u8364?", "\\bin2 xy", "}" }));
    // The one group opened is closed again, so the depth is back to 0.
    EXPECT_EQ(tokens.depth(), 0u);
}

TEST(RtfTokenizer, RefusesWhatDoesNotParse)
{
    using Kind = engine::EngineError::Kind;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
        // Every refusal is Damaged unless a case says otherwise; only excess nesting is reported
        // as Hostile.
        Kind kind = Kind::Damaged;
    };
    // A negative size and a size beyond any file are both reported as running past the end, like
    // data that is simply short.
    const Case cases[] = {
        { "a close without an open", "{a}}", "never opened" },
        { "binary data past the end", "\\bin10 abc", "runs past the end" },
        { "binary data of a negative size", "\\bin-1 abc", "runs past the end" },
        { "binary data larger than any file", "\\bin999999999999999999 ", "runs past the end" },
        { "a number too long", "\\fs1234567890123456789", "too long" },
        { "a backslash at the end", "abc\\", "middle of a control word" },
        { "nesting deeper than the limit", std::string(Tokenizer::maxDepth + 1, '{'), "nested more than",
            Kind::Hostile },
    };
    // Each case must throw before the tokens run out. The message must hold the case's phrase and
    // the file name in quotes.
    for (const Case& c : cases) {
        Tokenizer tokens(c.bytes, "bad.rtf");
        Token t;
        try {
            while (tokens.next(t)) { }
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("\"bad.rtf\""), std::string::npos) << c.name;
        }
    }
}

} // namespace
