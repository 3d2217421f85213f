/*
 * Builds a whole Result for one zip entry: store keeps the bytes as they are with a zlib CRC, and
 * deflate collects DeflateStream's output into one string tagged Z_DEFLATED.
 */
#include "Deflater.h"

#include "DeflateStream.h"

#include <zlib.h>

namespace engine {

Deflater::Result Deflater::store(std::string_view data)
{
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size());
    return { 0, static_cast<std::uint32_t>(crc), std::string(data) };
}

Deflater::Result Deflater::deflate(std::string_view data)
{
    std::string bytes;
    DeflateStream stream([&](const char* piece, std::size_t size) { bytes.append(piece, size); });
    stream.write(data.data(), data.size());
    stream.finish();
    return { Z_DEFLATED, stream.crc(), std::move(bytes) };
}

} // namespace engine
