#pragma once

#include "ZipEntry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ByteSink;

// Writes a plain zip archive (no ZIP64, no data descriptors) to a sink, entry by entry, with
// stored bytes given as they are, so what we copy is never recompressed. Our own writer rather
// than libzip's: it streams to any ByteSink (tests inject failures) and never seeks back.
class ZipWriter {
public:
    using Chunk = std::function<void(const char*, std::size_t)>;
    using Body = std::function<void(const Chunk&)>;

    explicit ZipWriter(ByteSink& sink);

    // `entry` gives name, method, CRC and sizes; `body` must deliver exactly compressedSize bytes.
    // Nothing of `entry` is kept once add() returns.
    void add(const ZipEntry& entry, const Body& body);
    // Writes the central directory; the archive is complete afterwards.
    void finish();

private:
    void put(const std::vector<unsigned char>& bytes);
    void put(const char* data, std::size_t size);

    ByteSink& m_sink;
    std::uint64_t m_offset = 0;
    // The central directory as it will be written: for tens of thousands of entries, the
    // smallest record of what was written.
    std::vector<unsigned char> m_central;
    std::size_t m_count = 0;
};

} // namespace engine
