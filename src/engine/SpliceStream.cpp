/*
 * Streams a part through while replacing sorted byte ranges. m_offset is where the current piece
 * starts in the whole part, m_next is the splice due next, and m_inserted records whether that
 * splice's text is already out. Together they let a replaced range that spans several pieces be
 * written once and skipped through to its end.
 */
#include "SpliceStream.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

SpliceStream::SpliceStream(const std::vector<Splice>& splices, Chunk out)
    : m_splices(splices)
    , m_out(std::move(out))
{
}

void SpliceStream::feed(const char* data, std::size_t size)
{
    std::size_t pos = 0;
    for (;;) {
        const std::uint64_t at = m_offset + pos;
        // Example: a splice from 10 to 14, and a 4-byte piece at offset 8. Bytes 8 and 9 are
        // copied, then the text is written and 2 bytes are skipped. The loop breaks with 12 < 14,
        // and the next piece at 12 skips its first 2 bytes.
        if (m_next < m_splices.size() && at >= m_splices[m_next].from) {
            const Splice& splice = m_splices[m_next];
            if (!m_inserted) {
                m_out(splice.text.data(), splice.text.size());
                m_inserted = true;
            }
            const std::uint64_t skip = std::min<std::uint64_t>(size - pos, splice.to > at ? splice.to - at : 0);
            pos += static_cast<std::size_t>(skip);
            if (at + skip < splice.to)
                break; // the replaced range goes on in the next piece
            ++m_next;
            m_inserted = false;
            continue;
        }
        if (pos == size)
            break;
        std::uint64_t copy = size - pos;
        // The copy stops at the next splice's start, so the check above runs exactly there.
        if (m_next < m_splices.size())
            copy = std::min<std::uint64_t>(copy, m_splices[m_next].from - at);
        m_out(data + pos, static_cast<std::size_t>(copy));
        pos += static_cast<std::size_t>(copy);
    }
    m_offset += size;
}

void SpliceStream::finish()
{
    // An empty feed at the final offset still writes an insertion placed exactly at the end of the
    // part.
    feed(nullptr, 0);
    if (m_next < m_splices.size())
        throw std::runtime_error("a part ended before the place of an edit in it");
}

} // namespace engine
