// Rewritten parts held whole: what we deflate inflates back to the part, and the CRC the entry
// declares is the part's, also when the output runs over the stream's 64 KB pieces.
#include "Deflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

// Inflates raw deflate data (negative window bits: no zlib or gzip header, as in ZIP entries)
// through a 4096-byte buffer until inflate stops returning Z_OK. The result is accepted only if
// the stream ended and consumed all input, so truncated data or trailing bytes throw.
std::string inflateRaw(const std::string& packed)
{
    z_stream z {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    int status = Z_OK;
    char buffer[4096];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    const bool whole = status == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole)
        throw std::runtime_error("not one complete raw deflate stream");
    return out;
}

// Random bytes from a fixed seed, identical on every run; deflate cannot shrink them, so 300000
// bytes stay well over one 64 KB piece.
std::string noise(std::size_t size)
{
    std::mt19937 random(7);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// Highly repetitive header XML that deflate shrinks well; the last check of the next test depends
// on that.
std::string paragraphs(int count)
{
    std::string out = "<w:hdr>";
    for (int i = 0; i < count; ++i)
        out += "<w:p><w:r><w:t>Line " + std::to_string(i) + " of the header</w:t></w:r></w:p>";
    return out + "</w:hdr>";
}

} // namespace

TEST(Deflater, DeflatedPartsInflateBackWithTheirOwnCrc)
{
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        { "empty", "" },
        { "one element", "<w:hdr/>" },
        { "a long header", paragraphs(20000) },
        { "noise that deflates to more than one piece", noise(300000) },
    };
    // Each case must be marked method 8 (deflate), inflate back to its exact bytes, and carry the
    // same CRC as store, which the next test pins to standard CRC-32.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Deflater::Result packed = engine::Deflater::deflate(c.data);
        EXPECT_EQ(packed.method, 8);
        EXPECT_EQ(inflateRaw(packed.bytes), c.data);
        EXPECT_EQ(packed.crc, engine::Deflater::store(c.data).crc);
    }
    // A real compressor must bring the repetitive header below a tenth of its size; output made of
    // stored blocks would fail here.
    EXPECT_LT(engine::Deflater::deflate(paragraphs(20000)).bytes.size(), paragraphs(20000).size() / 10);
}

TEST(Deflater, StoredPartsKeepTheirBytesWithTheStandardCrc)
{
    const engine::Deflater::Result stored = engine::Deflater::store("123456789");
    EXPECT_EQ(stored.method, 0);
    EXPECT_EQ(stored.bytes, "123456789");
    EXPECT_EQ(stored.crc, 0xCBF43926u); // CRC-32's published check value
    // CRC-32 of no bytes is 0, so an empty part carries a zero CRC.
    EXPECT_EQ(engine::Deflater::store("").crc, 0u);
}
