/*
 * Reads the Clx into verbatim prefix bytes plus a Plc of 8-byte piece descriptors, and writes it
 * back in the same layout. Reading maps a character range through the pieces to main-stream bytes,
 * one per character for compressed pieces and two otherwise. Edits never touch text bytes: remove
 * and insertCopy gather slices through segments, which trims descriptors by moving their stored
 * position, and then rebuild renumbers the character positions from zero.
 */
#include "PieceTable.h"

#include "LittleEndian.h"

#include <algorithm>

namespace word97 {

namespace {

// This bit in a descriptor's stored position marks a piece as one byte per character.
constexpr std::uint32_t compressedBit = 0x40000000;

// Windows-1252's characters 0x80–0x9F; the rest of the page is Latin-1.
constexpr char16_t high1252[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };

// A character's byte offset in the main stream and whether its piece is compressed.
struct Location {
    std::uint64_t byte;
    bool compressed;
};

// The stored position sits at descriptor offset 2. Compressed: 0x40000800 with offset 3 gives
// 0x800 / 2 + 3 = 0x403. Uncompressed: 0x800 with offset 3 gives 0x806.
Location locate(const std::string& descriptor, std::uint32_t offsetInPiece)
{
    const std::uint32_t fc = le32(descriptor, 2);
    if (fc & compressedBit)
        return { (fc & 0x3FFFFFFF) / 2 + static_cast<std::uint64_t>(offsetInPiece), true };
    return { fc + 2ull * offsetInPiece, false };
}

} // namespace

// Skips any 0x01 blocks, each a byte tag, a two-byte length and that many bytes, and then expects
// a 0x02 tag, a four-byte size and the piece Plc.
std::optional<PieceTable> PieceTable::parse(const std::string& clx, std::uint64_t mainStreamSize)
{
    std::size_t at = 0;
    while (at < clx.size() && clx[at] == 0x01) {
        if (at + 3 > clx.size())
            return std::nullopt;
        at += 3 + le16(clx, at + 1);
    }
    if (at + 5 > clx.size() || clx[at] != 0x02)
        return std::nullopt;
    const std::uint32_t size = le32(clx, at + 1);
    if (size > clx.size() - at - 5)
        return std::nullopt;
    auto pieces = Plc::parse(std::string_view(clx).substr(at + 5, size), 8);
    if (!pieces || pieces->data.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < pieces->data.size(); ++i) {
        // A piece with no characters is rejected, so every piece spans at least one character.
        if (pieces->cps[i] == pieces->cps[i + 1])
            return std::nullopt;
        const std::uint32_t length = pieces->cps[i + 1] - pieces->cps[i];
        const Location first = locate(pieces->data[i], 0);
        // Checking each piece's byte end here lets the readers below index the main stream without
        // checking it again.
        const std::uint64_t end = first.byte + (first.compressed ? 1ull : 2ull) * length;
        if (end > mainStreamSize)
            return std::nullopt;
    }
    PieceTable table;
    table.m_prefix = clx.substr(0, at);
    table.m_pieces = std::move(*pieces);
    return table;
}

// Writes the prefix back unchanged and then the piece Plc with its new size, mirroring what parse
// reads.
std::string PieceTable::bytes() const
{
    const std::string plc = m_pieces.bytes();
    std::string out = m_prefix;
    out += '\x02';
    appendLe32(out, static_cast<std::uint32_t>(plc.size()));
    return out + plc;
}

// Each overlapping piece is clamped to [from, to); compressed bytes 0x80–0x9F go through the
// table, other bytes become the code unit of the same value.
std::u16string PieceTable::text(const std::string& main, std::uint32_t from, std::uint32_t to) const
{
    std::u16string out;
    for (std::size_t i = 0; i < m_pieces.data.size() && from < to; ++i) {
        const std::uint32_t start = m_pieces.cps[i], end = m_pieces.cps[i + 1];
        if (end <= from || start >= to)
            continue;
        const std::uint32_t first = std::max(from, start), last = std::min(to, end);
        for (std::uint32_t cp = first; cp < last; ++cp) {
            const Location at = locate(m_pieces.data[i], cp - start);
            if (at.compressed) {
                const auto byte = static_cast<unsigned char>(main[at.byte]);
                out += byte >= 0x80 && byte < 0xA0 ? high1252[byte - 0x80] : static_cast<char16_t>(byte);
            } else {
                out += static_cast<char16_t>(le16(main, at.byte));
            }
        }
    }
    return out;
}

// Gives one range per overlapping piece, in piece order and without merging, so ranges from
// adjacent pieces may touch.
std::vector<std::pair<std::uint64_t, std::uint64_t>> PieceTable::byteRanges(std::uint32_t from, std::uint32_t to) const
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (std::size_t i = 0; i < m_pieces.data.size(); ++i) {
        const std::uint32_t start = m_pieces.cps[i], end = m_pieces.cps[i + 1];
        if (end <= from || start >= to)
            continue;
        const std::uint32_t first = std::max(from, start), last = std::min(to, end);
        const Location a = locate(m_pieces.data[i], first - start);
        ranges.emplace_back(a.byte, a.byte + (a.compressed ? 1ull : 2ull) * (last - first));
    }
    return ranges;
}

// The stored position moves on by 2 per skipped character; for a compressed piece, locate halves
// it, so skipping 3 characters adds 6 and reads 3 bytes further on.
std::vector<std::pair<std::uint32_t, std::string>> PieceTable::segments(std::uint32_t from, std::uint32_t to) const
{
    std::vector<std::pair<std::uint32_t, std::string>> out;
    for (std::size_t i = 0; i < m_pieces.data.size() && from < to; ++i) {
        const std::uint32_t start = m_pieces.cps[i], end = m_pieces.cps[i + 1];
        if (end <= from || start >= to)
            continue;
        const std::uint32_t first = std::max(from, start), last = std::min(to, end);
        std::string piece = m_pieces.data[i];
        // Both encodings advance the stored position by two per character.
        putLe32(piece, 2, le32(piece, 2) + 2 * (first - start));
        out.emplace_back(last - first, std::move(piece));
    }
    return out;
}

// Positions are the running sum of segment lengths starting at zero, so the last position equals
// the total character count.
void PieceTable::rebuild(const std::vector<std::pair<std::uint32_t, std::string>>& segments)
{
    Plc result;
    std::uint32_t cp = 0;
    for (const auto& [length, descriptor] : segments) {
        result.cps.push_back(cp);
        result.data.push_back(descriptor);
        cp += length;
    }
    result.cps.push_back(cp);
    m_pieces = std::move(result);
}

// Everything after `to` moves down by to - from, because rebuild renumbers from zero.
void PieceTable::remove(std::uint32_t from, std::uint32_t to)
{
    if (from >= to)
        return;
    auto kept = segments(0, from);
    const auto after = segments(to, characterCount());
    kept.insert(kept.end(), after.begin(), after.end());
    rebuild(kept);
}

// All three slices are taken from the table before it changes, so `at`, `from` and `to` refer to
// the old positions; the copy's descriptors point at the same bytes.
void PieceTable::insertCopy(std::uint32_t at, std::uint32_t from, std::uint32_t to)
{
    if (from >= to)
        return;
    auto pieces = segments(0, at);
    const auto copy = segments(from, to);
    const auto after = segments(at, characterCount());
    pieces.insert(pieces.end(), copy.begin(), copy.end());
    pieces.insert(pieces.end(), after.begin(), after.end());
    rebuild(pieces);
}

// Reads the two bytes at descriptor offset 6 of the piece that holds `cp`; a position outside
// every piece gives 0.
std::uint16_t PieceTable::modifierAt(std::uint32_t cp) const
{
    for (std::size_t i = 0; i < m_pieces.data.size(); ++i)
        if (cp >= m_pieces.cps[i] && cp < m_pieces.cps[i + 1])
            return le16(m_pieces.data[i], 6);
    return 0;
}

} // namespace word97
