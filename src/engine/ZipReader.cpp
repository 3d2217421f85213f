/*
 * Reads entries out of one ArchiveFile. The constructor lets a FirstLook callback see the file,
 * then builds the ZipDirectory and sets a read allowance. inflate and stream vet the entry and
 * then go through read, which copies or inflates in chunks and checks the CRC. copyRaw also uses
 * read, for the stored bytes. Every byte handed out goes through pass, which draws on one mutable
 * allowance shared by all reads until renewReadBudget is called. Failures throw through fail, so
 * `out` may already hold some pieces when an error comes.
 */
#include "ZipReader.h"

#include "EngineError.h"
#include "Limits.h"

#include <zlib.h>

#include <algorithm>

namespace engine {

namespace {

using Kind = EngineError::Kind;

// Size in bytes of each read from the archive and of the inflate output buffer.
constexpr std::size_t chunk = 65536;

// Ends the zlib stream when the scope is left, including by a throw from fail.
struct Inflater {
    z_stream z {};
    // Set only after inflateInit2 succeeds, so inflateEnd never runs on a stream that was never
    // initialised.
    bool open = false;
    ~Inflater()
    {
        if (open)
            inflateEnd(&z);
    }
};

} // namespace

namespace {

// Runs the FirstLook callback, if one is given, while the member initialiser list is still
// running, so it sees the file before ZipDirectory parses it.
const ArchiveFile& lookedAt(const ArchiveFile& file, const ZipReader::FirstLook& first)
{
    if (first)
        first(file);
    return file;
}

} // namespace

ZipReader::ZipReader(const std::string& path, const Budgets& budgets, const FirstLook& first)
    : m_file(path)
    , m_directory(lookedAt(m_file, first))
    , m_budgets(budgets)
{
    // m_budgets is initialised by now, since members are built in declaration order.
    renewReadBudget();
}

void ZipReader::renewReadBudget()
{
    m_readLeft = m_budgets.readFor(m_file.size());
}

void ZipReader::check(const ZipEntry& entry) const
{
    // The +1 keeps the division defined for an entry with a compressed size of 0, and the division
    // is integer. For example, a compressedSize of 999 divides size by 1000.
    if (entry.size > Limits::bombFloor && entry.size / (entry.compressedSize + 1) > Limits::bombRatio)
        fail(Kind::Hostile,
            "the entry " + std::string(entry.name) + " would inflate far beyond its stored size (a zip bomb)");
}

void ZipReader::pass(const char* data, std::size_t n, const std::function<void(const char*, std::size_t)>& out) const
{
    // The check comes before any byte reaches `out`, so an over-budget chunk is never delivered.
    // In inflating reads the bytes counted are the inflated ones.
    if (n > m_readLeft)
        fail(Kind::Hostile,
            "working on it would read more bytes out of it than its bound on bytes read allows ("
                + m_budgets.describe(m_budgets.readMultiple, m_file.size()) + ")");
    m_readLeft -= n;
    out(data, n);
}

std::uint64_t ZipReader::read(
    const ZipEntry& entry, bool raw, const std::function<void(const char*, std::size_t)>& out) const
{
    const std::string name(entry.name);
    // Method 0 is stored and method 8 is deflate. A raw copy skips this test because its bytes are
    // passed on untouched.
    if (!raw && entry.method != 0 && entry.method != 8)
        fail(Kind::Damaged,
            "the part " + name + " cannot be read: it is compressed by a method packages do not use (method "
                + std::to_string(entry.method) + ")");
    const bool deflated = !raw && entry.method == 8;
    // A stored entry's raw bytes are its contents, so its checksum is checked when copied too.
    const bool checked = !raw || entry.method == 0;
    std::uint64_t total = 0;
    // crc32 called with a null buffer returns zlib's starting value.
    auto crc = crc32(0, nullptr, 0);
    const auto emit = [&](const char* data, std::size_t n) {
        total += n;
        if (checked)
            crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        pass(data, n, out);
    };
    Inflater inflater;
    if (deflated) {
        // A negative window size selects raw deflate with no zlib header, which is how zip stores
        // deflated data.
        if (inflateInit2(&inflater.z, -MAX_WBITS) != Z_OK)
            fail(Kind::Io, "the part " + name + " cannot be read: out of memory");
        inflater.open = true;
    }
    // Sized to at most one chunk. For a compressedSize of 0 the buffer is empty and the loop never
    // runs.
    std::vector<char> input(static_cast<std::size_t>(std::min<std::uint64_t>(entry.compressedSize, chunk)));
    std::vector<char> output(deflated ? chunk : 0);
    std::uint64_t at = entry.dataOffset;
    std::uint64_t left = entry.compressedSize;
    // Stored or empty data has no stream end to wait for. An empty deflated entry therefore passes
    // here and still meets the CRC test.
    bool ended = !deflated || entry.compressedSize == 0;
    while (left > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk));
        m_file.read(at, input.data(), n);
        at += n;
        left -= n;
        if (!deflated) {
            emit(input.data(), n);
            continue;
        }
        inflater.z.next_in = reinterpret_cast<Bytef*>(input.data());
        inflater.z.avail_in = static_cast<uInt>(n);
        // Calls inflate again while the output buffer comes back full, because the same input may
        // still hold pending output.
        do {
            inflater.z.next_out = reinterpret_cast<Bytef*>(output.data());
            inflater.z.avail_out = static_cast<uInt>(output.size());
            const int rc = ::inflate(&inflater.z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible, which happens when the input has
            // been used up.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                fail(Kind::Damaged, "the part " + name + " cannot be read: its compressed data is damaged");
            const std::size_t produced = output.size() - inflater.z.avail_out;
            if (produced > 0)
                emit(output.data(), produced);
            ended = rc == Z_STREAM_END;
        } while (!ended && inflater.z.avail_out == 0);
        if (ended)
            break; // what follows the end of the deflated data is not part of the entry
    }
    // The compressed bytes ran out before the deflate stream ended.
    if (!ended)
        fail(Kind::Damaged, "the part " + name + " is truncated");
    // Compares the low 32 bits, the width of the stored CRC field.
    if (checked && static_cast<std::uint32_t>(crc) != entry.crc)
        fail(Kind::Damaged, "the part " + name + " cannot be read: its checksum does not match (CRC error)");
    return total;
}

std::string ZipReader::inflate(const ZipEntry& entry, std::size_t cap) const
{
    std::string out;
    // Reserves no more than `cap`, so a large declared size cannot force a large allocation before
    // any byte is checked.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, cap)));
    stream(entry, cap, [&](const char* data, std::size_t size) { out.append(data, size); });
    return out;
}

void ZipReader::stream(
    const ZipEntry& entry, std::size_t cap, const std::function<void(const char*, std::size_t)>& out) const
{
    // The declared sizes may lie, so the checks before reading only reject what is declared. The
    // running total is then checked again as bytes arrive.
    check(entry);
    const std::string name(entry.name);
    if (entry.size > cap)
        fail(Kind::Hostile,
            "the part " + name + " would inflate to " + std::to_string(entry.size >> 20) + " MB, more than the "
                + std::to_string(cap >> 20) + " MB the engine reads of one part");
    std::uint64_t total = 0;
    read(entry, false, [&](const char* data, std::size_t size) {
        total += size;
        // Three bounds apply at once. The declared size, `cap`, and the ratio bound; for a
        // compressedSize of 1000, output stops at bombRatio*1000+bombFloor bytes.
        if (total > entry.size || total > cap || total > Limits::bombRatio * entry.compressedSize + Limits::bombFloor)
            fail(Kind::Hostile, "the part " + name + " inflates beyond its declared size");
        out(data, size);
    });
    // Output shorter than declared counts as truncation, and longer output has already been
    // rejected.
    if (total != entry.size)
        fail(Kind::Damaged, "the part " + name + " is truncated");
}

void ZipReader::copyRaw(const ZipEntry& entry, const std::function<void(const char*, std::size_t)>& out) const
{
    // For a stored entry, read checks the CRC on this path too.
    const std::uint64_t total = read(entry, true, out);
    if (total != entry.compressedSize)
        fail(Kind::Damaged, "the part " + std::string(entry.name) + " is truncated");
}

void ZipReader::fail(Kind kind, const std::string& detail) const
{
    // The error always names the archive's path, with `detail` saying what went wrong.
    throw EngineError::make(kind, m_file.path(), detail);
}

} // namespace engine
