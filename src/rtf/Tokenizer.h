#pragma once

#include "Token.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// Cuts RTF bytes into tokens, one at a time, in one pass with nothing held per byte. It keeps
// the only state the syntax itself needs: how deep the groups are and, per group, how many
// fallback characters follow \uN (\ucN). What does not parse (a group closed that was never
// opened, \bin data past the end, a number too long) throws EngineError(Damaged) naming `path`;
// groups nested deeper than any word processor writes, EngineError(Hostile).
class Tokenizer {
public:
    static constexpr std::size_t maxDepth = 4096;

    Tokenizer(std::string_view bytes, std::string path, std::size_t start = 0);

    // The next token; false at the end of the bytes.
    bool next(Token& token);
    // Groups open after the last token returned.
    std::size_t depth() const { return m_fallback.size() - 1; }
    std::size_t position() const { return m_at; }

private:
    void word(Token& token);
    void symbol(Token& token);
    void text(Token& token);
    // Skips what stands for the character of a \uN in readers without Unicode.
    void skipFallback(std::int64_t count);
    [[noreturn]] void fail(const std::string& detail) const;

    std::string_view m_bytes;
    std::string m_path;
    std::size_t m_at;
    std::vector<std::int64_t> m_fallback; // \uc outside any group, then per open group
};

} // namespace rtf
