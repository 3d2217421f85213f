#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace word97 {

// The file information block at the start of a Word 97–2003 main stream: the character counts
// of the document parts and the (offset, size) pairs that locate every structure of the table
// stream. Reads and writes in place in the main stream's bytes.
class Fib {
public:
    // The text lengths, in characters, of the document parts in the order they follow each other.
    enum Part { Text, Footnotes, Headers, Macros, Comments, Endnotes, TextBoxes, HeaderTextBoxes, PartCount };
    struct Pair {
        std::uint32_t fc = 0;
        std::uint32_t lcb = 0;
    };

    // nullopt with `why` set when the block is not a readable Word 97 or later one.
    static std::optional<Fib> parse(const std::string& mainStream, std::string& why);

    // Which table stream holds the structures: "1Table" or "0Table".
    const char* tableStreamName() const { return (m_flags & 0x0200) ? "1Table" : "0Table"; }

    std::uint32_t count(Part part) const { return m_counts[part]; }
    void setCount(Part part, std::uint32_t value, std::string& mainStream);
    // Where the header document starts among all characters of the document.
    std::uint32_t headerStart() const { return start(Headers); }
    // Where a part starts among all characters of the document.
    std::uint32_t start(Part part) const;
    // All characters, with the extra paragraph mark that closes the parts after the main text.
    std::uint32_t totalCharacters() const;

    // Where the meaningful bytes of the main stream end (cbMac).
    void setMainStreamEnd(std::uint32_t value, std::string& mainStream);

    std::size_t pairCount() const { return m_pairs.size(); }
    const Pair& pair(std::size_t index) const { return m_pairs[index]; }
    void setPair(std::size_t index, Pair value, std::string& mainStream);

private:
    std::uint16_t m_flags = 0;
    std::size_t m_countsAt = 0;
    std::size_t m_pairsAt = 0;
    std::uint32_t m_counts[PartCount] {};
    std::vector<Pair> m_pairs;
};

} // namespace word97
