#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Passes a part's bytes on, given in pieces of any size, with some byte ranges replaced: how an
// edit of a few elements reaches the saved part without the whole part being held.
class SpliceStream {
public:
    struct Splice {
        std::uint64_t from = 0; // offset in the part as stored
        std::uint64_t to = 0; // past the replaced bytes; == from to insert
        std::string text;
    };
    using Chunk = std::function<void(const char*, std::size_t)>;

    // `splices` sorted by `from`, not overlapping, must outlive the stream.
    SpliceStream(const std::vector<Splice>& splices, Chunk out);
    void feed(const char* data, std::size_t size);
    // Throws std::runtime_error when the part ended before a replaced range.
    void finish();

private:
    const std::vector<Splice>& m_splices;
    Chunk m_out;
    std::size_t m_next = 0;
    bool m_inserted = false; // the next splice's text is out
    std::uint64_t m_offset = 0;
};

} // namespace engine
