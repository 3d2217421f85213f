/*
 * Compresses bytes as raw deflate, passing each compressed piece to the Chunk callback as soon as
 * zlib produces it, while counting the input and keeping its CRC-32. write() feeds input, finish()
 * flushes the rest; State holds zlib's stream and a 64 KB output buffer, and the destructor ends
 * the stream only if it was opened.
 */
#include "DeflateStream.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

struct DeflateStream::State {
    z_stream z {};
    bool open = false;
    char buffer[65536];
};

DeflateStream::DeflateStream(Chunk out)
    : m_state(std::make_unique<State>())
    , m_out(std::move(out))
{
    // Level 6, a raw 32 KB window and zlib's default memory level: every part we deflate gets these.
    if (deflateInit2(&m_state->z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("a changed part could not be compressed: out of memory");
    m_state->open = true;
    // crc32 with no data returns the starting value for a running CRC.
    m_crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
}

DeflateStream::~DeflateStream()
{
    if (m_state->open)
        deflateEnd(&m_state->z);
}

void DeflateStream::write(const char* data, std::size_t size)
{
    m_size += size;
    while (size > 0) {
        // zlib takes lengths as uInt, so input goes in pieces of at most 1 GiB: 3 GiB makes three
        // passes.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        m_crc = static_cast<std::uint32_t>(crc32(m_crc, reinterpret_cast<const Bytef*>(data), piece));
        m_state->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_state->z.avail_in = piece;
        run(Z_NO_FLUSH);
        data += piece;
        size -= piece;
    }
}

void DeflateStream::finish()
{
    m_state->z.next_in = nullptr;
    m_state->z.avail_in = 0;
    run(Z_FINISH);
}

void DeflateStream::run(int flush)
{
    z_stream& z = m_state->z;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(m_state->buffer);
        z.avail_out = sizeof m_state->buffer;
        const int status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR)
            throw std::runtime_error("a changed part could not be compressed");
        const std::size_t made = sizeof m_state->buffer - z.avail_out;
        if (made)
            m_out(m_state->buffer, made);
        // Without Z_FINISH, a full output buffer may mean more is pending, so the loop stops only
        // once the input is used up and the buffer was not filled; with Z_FINISH it runs until
        // Z_STREAM_END.
        if (flush == Z_FINISH ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
            return;
    }
}

} // namespace engine
