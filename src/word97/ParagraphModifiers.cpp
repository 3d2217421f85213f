/*
 * Finds the style index and direct modifiers of the paragraph whose mark is at `fc`. The bin table
 * maps ranges of `fc` to page numbers; the matching 512-byte page holds a run count in its last
 * byte, then run boundaries and one 13-byte entry per run. The matching run's entry gives a word
 * offset to a length-prefixed block, which is returned as raw bytes.
 */
#include "ParagraphModifiers.h"

#include "LittleEndian.h"
#include "Plc.h"

namespace word97 {

namespace {

constexpr std::size_t pageSize = 512, entrySize = 13;

} // namespace

std::optional<std::string> paragraphModifiers(std::string_view binTable, std::string_view main, std::uint64_t fc)
{
    const auto bins = Plc::parse(binTable, 4);
    if (!bins)
        return std::nullopt;
    for (std::size_t i = 0; i < bins->data.size(); ++i) {
        if (fc < bins->cps[i] || fc >= bins->cps[i + 1])
            continue;
        // The low 22 bits of the bin entry give the page number, which is multiplied by the page
        // size.
        const std::uint64_t at = static_cast<std::uint64_t>(le32(bins->data[i], 0) & 0x3FFFFF) * pageSize;
        if (at + pageSize > main.size())
            return std::nullopt;
        const std::string_view page = main.substr(at, pageSize);
        const std::size_t runs = static_cast<unsigned char>(page[pageSize - 1]);
        // The run boundaries and entries must stay clear of the count byte; with 3 runs they take
        // 16 + 39 = 55 bytes.
        if (runs == 0 || 4 * (runs + 1) + entrySize * runs >= pageSize)
            return std::nullopt;
        for (std::size_t r = 0; r < runs; ++r) {
            if (fc < le32(page, 4 * r) || fc >= le32(page, 4 * (r + 1)))
                continue;
            const std::size_t offset
                = 2 * static_cast<std::size_t>(static_cast<unsigned char>(page[4 * (runs + 1) + entrySize * r]));
            // A zero offset means the paragraph has no stored block, which is reported as empty
            // rather than as a failure.
            if (offset == 0)
                return std::string();
            if (offset + 2 >= pageSize)
                return std::nullopt;
            // One count byte (size 2 * count - 1), or a zero and then one (size 2 * count).
            std::size_t start = offset + 1,
                        size = 2 * static_cast<std::size_t>(static_cast<unsigned char>(page[offset]));
            // For example, a first byte of 5 gives start offset+1 and size 9; a zero first byte
            // followed by 5 gives start offset+2 and size 10.
            if (size == 0) {
                start = offset + 2;
                size = 2 * static_cast<std::size_t>(static_cast<unsigned char>(page[offset + 1]));
            } else {
                --size;
            }
            // The block needs at least the two-byte style index and must not reach the count byte
            // at the end of the page.
            if (size < 2 || start + size > pageSize - 1)
                return std::nullopt;
            return std::string(page.substr(start, size));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace word97
