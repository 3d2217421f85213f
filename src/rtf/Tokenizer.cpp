#include "Tokenizer.h"

#include "EngineError.h"

namespace rtf {

namespace {

bool letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Far beyond any real parameter, short of overflowing.
constexpr std::size_t maxDigits = 18;

} // namespace

Tokenizer::Tokenizer(std::string_view bytes, std::string path, std::size_t start)
    : m_bytes(bytes)
    , m_path(std::move(path))
    , m_at(start)
    , m_fallback { 1 }
{
}

void Tokenizer::fail(const std::string& detail) const
{
    throw engine::EngineError::make(engine::EngineError::Kind::Damaged, m_path, detail);
}

bool Tokenizer::next(Token& token)
{
    // The end of the input ends the stream; groups left open are caught by the caller, not here.
    if (m_at >= m_bytes.size())
        return false;
    token = Token {};
    token.begin = m_at;
    const char c = m_bytes[m_at];
    if (c == '{') {
        if (depth() >= maxDepth)
            throw engine::EngineError::make(engine::EngineError::Kind::Hostile, m_path,
                "its groups are nested more than " + std::to_string(maxDepth) + " deep");
        m_fallback.push_back(m_fallback.back());
        token.kind = Token::Kind::Open;
        token.end = ++m_at;
    } else if (c == '}') {
        if (depth() == 0)
            fail("a group is closed at byte " + std::to_string(m_at) + " that was never opened");
        m_fallback.pop_back();
        token.kind = Token::Kind::Close;
        token.end = ++m_at;
    } else if (c == '\\') {
        // A backslash as the last byte has nothing to name.
        if (m_at + 1 >= m_bytes.size())
            fail("it ends in the middle of a control word");
        if (letter(m_bytes[m_at + 1]))
            word(token);
        else
            symbol(token);
    } else {
        text(token);
    }
    return true;
}

void Tokenizer::word(Token& token)
{
    std::size_t at = m_at + 1;
    while (at < m_bytes.size() && letter(m_bytes[at]))
        ++at;
    token.kind = Token::Kind::Word;
    token.name = m_bytes.substr(m_at + 1, at - m_at - 1);
    // A minus counts only when a digit follows it; in "\word-x" the minus is left for the next
    // token.
    const bool negative = at + 1 < m_bytes.size() && m_bytes[at] == '-' && digit(m_bytes[at + 1]);
    if (negative)
        ++at;
    const std::size_t digits = at;
    while (at < m_bytes.size() && digit(m_bytes[at])) {
        // A 19th digit fails: at - digits equals 18 once 18 digits are read.
        if (at - digits == maxDigits)
            fail("the number of a control word at byte " + std::to_string(m_at) + " is too long");
        token.parameter = token.parameter * 10 + (m_bytes[at] - '0');
        ++at;
    }
    token.hasParameter = at > digits;
    if (negative)
        token.parameter = -token.parameter;
    // One space ends the word and belongs to it; any further spaces become text.
    if (at < m_bytes.size() && m_bytes[at] == ' ')
        ++at;
    m_at = at;

    if (token.name == "bin") {
        const std::int64_t size = token.hasParameter ? token.parameter : 0;
        // Example: for "\bin3 abc" the word ends after the space, dataBegin lands on "a" and
        // reading moves three bytes on; no parameter or 0 reads no data.
        if (size < 0 || static_cast<std::uint64_t>(size) > m_bytes.size() - m_at)
            fail("its binary data at byte " + std::to_string(token.begin) + " runs past the end of the file");
        token.kind = Token::Kind::Binary;
        token.dataBegin = m_at;
        m_at += static_cast<std::size_t>(size);
    } else if (token.name == "uc" && token.hasParameter) {
        // Changes only the current group's count; a negative one means no fallback.
        m_fallback.back() = token.parameter < 0 ? 0 : token.parameter;
    } else if (token.name == "u" && token.hasParameter) {
        token.kind = Token::Kind::Unicode;
        token.parameter &= 0xFFFF; // written signed, as 16 bits
        // token.end is set after this, so the Unicode token covers its fallback bytes too.
        skipFallback(m_fallback.back());
    }
    token.end = m_at;
}

void Tokenizer::symbol(Token& token)
{
    const char c = m_bytes[m_at + 1];
    token.name = m_bytes.substr(m_at + 1, 1);
    m_at += 2;
    token.kind = Token::Kind::Symbol;
    // \' takes up to two hex digits. With none it stays a Symbol named "'"; with one, as in \'a,
    // its value is that digit alone.
    if (c == '\'') {
        int value = 0, digits = 0;
        for (; digits < 2 && m_at < m_bytes.size() && hexValue(m_bytes[m_at]) >= 0; ++digits, ++m_at)
            value = value * 16 + hexValue(m_bytes[m_at]);
        if (digits > 0) {
            token.kind = Token::Kind::Hex;
            token.parameter = value;
            token.hasParameter = true;
        }
    }
    token.end = m_at;
}

void Tokenizer::text(Token& token)
{
    std::size_t at = m_at;
    // Never empty: next calls this only on a byte that is none of these three.
    while (at < m_bytes.size() && m_bytes[at] != '\\' && m_bytes[at] != '{' && m_bytes[at] != '}')
        ++at;
    token.kind = Token::Kind::Text;
    token.name = m_bytes.substr(m_at, at - m_at);
    token.end = m_at = at;
}

void Tokenizer::skipFallback(std::int64_t count)
{
    while (count > 0 && m_at < m_bytes.size()) {
        const char c = m_bytes[m_at];
        // Fallback never runs past a group boundary; the brace is left for next.
        if (c == '{' || c == '}')
            return;
        // Line breaks do not count toward the fallback.
        if (c == '\r' || c == '\n') {
            ++m_at;
            continue;
        }
        if (c == '\\' && m_at + 1 < m_bytes.size()) {
            // A control word or symbol stands for one character; a \u there is not followed up.
            Token skipped;
            skipped.begin = m_at;
            if (letter(m_bytes[m_at + 1])) {
                std::size_t at = m_at + 1;
                while (at < m_bytes.size() && letter(m_bytes[at]))
                    ++at;
                if (m_bytes.substr(m_at + 1, at - m_at - 1) == "u") {
                    // Read it as a word only: its own fallback is none of ours.
                    m_at = at;
                    while (m_at < m_bytes.size() && (digit(m_bytes[m_at]) || m_bytes[m_at] == '-'))
                        ++m_at;
                    if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
                        ++m_at;
                } else {
                    word(skipped);
                }
            } else {
                symbol(skipped);
            }
        } else {
            // Each plain byte counts as one fallback character.
            ++m_at;
        }
        --count;
    }
}

} // namespace rtf
