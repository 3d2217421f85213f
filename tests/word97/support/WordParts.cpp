/*
 * Reads a Word document's parts from streams olefile extracted, so a result can be compared
 * without our compound-file reader. of() parses the file information block (FIB) from
 * WordDocument, finds the table stream it names, and parses the piece table located by pair 33.
 * text() and structure() then read through the FIB and piece table that of() kept.
 */
#include "WordParts.h"

WordParts::WordParts(word97::Fib fib, std::string main, std::string table, word97::PieceTable pieces)
    : m_fib(std::move(fib))
    , m_main(std::move(main))
    , m_table(std::move(table))
    , m_pieces(std::move(pieces))
{
}

std::optional<WordParts> WordParts::of(const OleFileStreams& file)
{
    const auto main = file.streams.find("WordDocument");
    if (main == file.streams.end())
        return std::nullopt;
    std::string why;
    auto fib = word97::Fib::parse(main->second, why);
    if (!fib)
        return std::nullopt;
    const auto table = file.streams.find(fib->tableStreamName());
    if (table == file.streams.end())
        return std::nullopt;
    const word97::Fib::Pair clx = fib->pair(33);
    // The sum is widened to 64 bits so fc + lcb cannot wrap.
    if (static_cast<std::uint64_t>(clx.fc) + clx.lcb > table->second.size())
        return std::nullopt;
    auto pieces = word97::PieceTable::parse(table->second.substr(clx.fc, clx.lcb), main->second.size());
    // The pieces must cover exactly the characters the FIB counts.
    if (!pieces || pieces->characterCount() != fib->totalCharacters())
        return std::nullopt;
    return WordParts(std::move(*fib), main->second, table->second, std::move(*pieces));
}

std::u16string WordParts::text(word97::Fib::Part part) const
{
    const std::uint32_t start = m_fib.start(part);
    return m_pieces.text(m_main, start, start + m_fib.count(part));
}

std::string_view WordParts::structure(std::size_t index) const
{
    const word97::Fib::Pair pair = m_fib.pair(index);
    // The start is clamped to the table size and substr clamps the length, so a pair past the end
    // gives a short or empty view.
    return std::string_view(m_table).substr(std::min<std::size_t>(pair.fc, m_table.size()), pair.lcb);
}
