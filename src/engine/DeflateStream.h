#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Deflates bytes given in pieces (raw deflate, as zip entries hold it) and passes the result on
// in pieces; every part we compress goes through it. Also keeps the CRC and size of what it was
// given. Throws std::runtime_error when zlib fails (out of memory).
class DeflateStream {
public:
    using Chunk = std::function<void(const char*, std::size_t)>;

    explicit DeflateStream(Chunk out);
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    void write(const char* data, std::size_t size);
    void finish();
    std::uint32_t crc() const { return m_crc; }
    std::uint64_t size() const { return m_size; }

private:
    void run(int flush);

    struct State;
    std::unique_ptr<State> m_state;
    Chunk m_out;
    std::uint32_t m_crc = 0;
    std::uint64_t m_size = 0;
};

} // namespace engine
