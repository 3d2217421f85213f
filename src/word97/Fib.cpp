/*
 * Reads the file information block from the start of a Word main stream: a signature and flags, a
 * block of 16-bit values that is skipped, a block of 32-bit values holding the part counts, and
 * the table of fc/lcb pairs. parse records where the counts and pairs lie, so the setters write
 * back in place. The setters must be given the same stream bytes that were parsed.
 */
#include "Fib.h"

#include "LittleEndian.h"

namespace word97 {

namespace {

// The fixed part of the block, before the counted arrays begin.
constexpr std::size_t baseSize = 0x20;
// FibRgLw97 holds the part counts from its fourth value on.
constexpr std::size_t firstCountInLongs = 3;

} // namespace

std::optional<Fib> Fib::parse(const std::string& main, std::string& why)
{
    if (main.size() < baseSize + 2 || le16(main, 0) != 0xA5EC) {
        why = "its main stream does not begin as a Word 97 document's";
        return std::nullopt;
    }
    Fib fib;
    fib.m_flags = le16(main, 0x0A);
    std::size_t at = baseSize;
    const std::size_t shorts = le16(main, at);
    // Skips the array of 16-bit values; for example, 14 of them move `at` from 0x20 to 0x3E.
    at += 2 + 2 * shorts;
    if (at + 2 > main.size()) {
        why = "its file information block is cut short";
        return std::nullopt;
    }
    const std::size_t longs = le16(main, at);
    at += 2;
    // There must be enough 32-bit values to hold every part count, plus two more bytes for the
    // count of pairs that follows.
    if (longs < firstCountInLongs + PartCount || at + 4 * longs + 2 > main.size()) {
        why = "its file information block is cut short";
        return std::nullopt;
    }
    fib.m_countsAt = at + 4 * firstCountInLongs;
    for (int part = 0; part < PartCount; ++part)
        fib.m_counts[part] = le32(main, fib.m_countsAt + 4 * part);
    at += 4 * longs;
    const std::size_t pairs = le16(main, at);
    at += 2;
    if (pairs < 93 || at + 8 * pairs > main.size()) {
        why = "its table of structures is cut short";
        return std::nullopt;
    }
    fib.m_pairsAt = at;
    for (std::size_t i = 0; i < pairs; ++i)
        fib.m_pairs.push_back({ le32(main, at + 8 * i), le32(main, at + 8 * i + 4) });
    return fib;
}

std::uint32_t Fib::start(Part part) const
{
    std::uint64_t before = 0;
    // Sums the counts of the parts before `part`; for example, 1000 text and 50 footnote
    // characters put the headers at 1050. The sum is cut to 32 bits.
    for (int p = Text; p < part; ++p)
        before += m_counts[p];
    return static_cast<std::uint32_t>(before);
}

std::uint32_t Fib::totalCharacters() const
{
    std::uint64_t rest = 0;
    for (int part = Footnotes; part < PartCount; ++part)
        rest += m_counts[part];
    // For example, 1000 text and 50 footnote characters give 1051, while 1000 text characters
    // alone give 1000.
    return static_cast<std::uint32_t>(m_counts[Text] + rest + (rest != 0 ? 1 : 0));
}

void Fib::setCount(Part part, std::uint32_t value, std::string& main)
{
    m_counts[part] = value;
    putLe32(main, m_countsAt + 4 * part, value);
}

void Fib::setMainStreamEnd(std::uint32_t value, std::string& main)
{
    // The first 32-bit value of the block, three values before the part counts.
    putLe32(main, m_countsAt - 4 * firstCountInLongs, value);
}

void Fib::setPair(std::size_t index, Pair value, std::string& main)
{
    m_pairs[index] = value;
    putLe32(main, m_pairsAt + 8 * index, value.fc);
    putLe32(main, m_pairsAt + 8 * index + 4, value.lcb);
}

} // namespace word97
