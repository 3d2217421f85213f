#pragma once

#include "Plc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace word97 {

// The piece table (Clx): where each run of the document's characters lies in the main stream,
// one byte a character (compressed, Windows-1252) or two (UTF-16). Removing characters splits
// and drops pieces; the text bytes themselves never move.
class PieceTable {
public:
    // nullopt when `clx` is not a readable piece table or a piece lies outside the main stream.
    static std::optional<PieceTable> parse(const std::string& clx, std::uint64_t mainStreamSize);
    std::string bytes() const;

    std::uint32_t characterCount() const { return m_pieces.cps.empty() ? 0 : m_pieces.cps.back(); }
    // The characters [from, to) as UTF-16 code units (compressed ones through Windows-1252).
    std::u16string text(const std::string& mainStream, std::uint32_t from, std::uint32_t to) const;
    // The byte ranges [begin, end) of the main stream that hold the characters [from, to).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byteRanges(std::uint32_t from, std::uint32_t to) const;
    void remove(std::uint32_t from, std::uint32_t to);
    // Puts before the character at `at` characters that show the same bytes as [from, to) do,
    // with the same formatting, which follows the bytes.
    void insertCopy(std::uint32_t at, std::uint32_t from, std::uint32_t to);
    // The piece's property modifier (Prm) of the character at `cp`: 0 when it adds none.
    std::uint16_t modifierAt(std::uint32_t cp) const;

private:
    // The pieces of [from, to), each cut to its part of the range, with their lengths.
    std::vector<std::pair<std::uint32_t, std::string>> segments(std::uint32_t from, std::uint32_t to) const;
    void rebuild(const std::vector<std::pair<std::uint32_t, std::string>>& segments);

    std::string m_prefix; // the property modifiers before the piece descriptors, kept as they are
    Plc m_pieces; // data: 8-byte piece descriptors
};

} // namespace word97
