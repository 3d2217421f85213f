/*
 * A custom mutator that changes ZIP packages part by part instead of byte by byte. mutate unpacks
 * the input with libzip, changes one part, preferring XML, and repacks it with the engine's own
 * ZipWriter into the fuzzer's buffer. For one seed in four, for input that does not unpack, for a
 * result larger than the buffer and for a failed pack, it hands the bytes to the fuzzer's raw
 * mutator instead.
 */
#include "PackageMutator.h"

#include "ByteSink.h"
#include "Deflater.h"
#include "ZipWriter.h"

#include <zip.h>

#include <cstring>
#include <random>

namespace {

// 8u << 20 is 8388608 bytes; more than that unpacked in total gives up the whole package, so a
// highly compressed input cannot exhaust memory.
constexpr std::size_t unpackCap = 8u << 20;

// Appends everything the writer produces to the caller's string; finish has nothing left to flush.
class StringSink : public engine::ByteSink {
public:
    explicit StringSink(std::string& out)
        : m_out(out)
    {
    }
    void write(const char* data, std::size_t size) override { m_out.append(data, size); }
    void finish() override { }

private:
    std::string& m_out;
};

// Names ending in ".xml" or ".rels" count as XML, so "word/document.xml" and "_rels/.rels" do.
bool isXml(const std::string& name)
{
    const auto endsWith = [&](const char* tail) {
        const std::size_t n = std::strlen(tail);
        return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    return endsWith(".xml") || endsWith(".rels");
}

} // namespace

PackageMutator::Parts PackageMutator::unpack(const std::uint8_t* data, std::size_t size)
{
    Parts parts;
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the fuzzer's buffer without taking ownership. If the archive fails to open,
    // the source is still the caller's to free; once the archive has opened, zip_discard frees it
    // as well.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return parts;
    }
    std::size_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // total may pass the cap by at most one buffer's worth before the loops stop, and the check
    // after the loop then clears the parts.
    for (zip_int64_t i = 0; i < count && total <= unpackCap; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        // A part without a name or one that cannot be opened clears the whole result, so a partly
        // read package is never mutated.
        if (!name || !file) {
            parts.clear();
            break;
        }
        std::string body;
        char buffer[16384];
        zip_int64_t n = 0;
        while (total <= unpackCap && (n = zip_fread(file, buffer, sizeof buffer)) > 0) {
            body.append(buffer, static_cast<std::size_t>(n));
            total += static_cast<std::size_t>(n);
        }
        zip_fclose(file);
        // A negative read is a damaged entry and discards every part read so far.
        if (n < 0) {
            parts.clear();
            break;
        }
        parts.emplace_back(name, std::move(body));
    }
    zip_discard(archive);
    if (total > unpackCap)
        parts.clear();
    return parts;
}

std::string PackageMutator::pack(const Parts& parts)
{
    std::string out;
    StringSink sink(out);
    engine::ZipWriter writer(sink);
    for (const auto& [name, body] : parts) {
        // Bodies under 512 bytes are stored and larger ones deflated, so both methods reach the
        // engines.
        const auto packed = body.size() < 512 ? engine::Deflater::store(body) : engine::Deflater::deflate(body);
        engine::ZipEntry entry;
        // The raw name and the name are the same bytes, so a mutated name is written exactly as
        // changed.
        entry.name = entry.rawName = name;
        entry.method = packed.method;
        entry.crc = packed.crc;
        entry.size = body.size();
        entry.compressedSize = packed.bytes.size();
        // The writer asks for the data through a chunk callback, and the packed bytes are given in
        // one piece.
        writer.add(
            entry, [&](const engine::ZipWriter::Chunk& chunk) { chunk(packed.bytes.data(), packed.bytes.size()); });
    }
    writer.finish();
    return out;
}

std::size_t PackageMutator::mutate(
    std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed, RawMutate raw)
{
    // Seeding from the fuzzer's seed makes the same seed repeat the same mutation.
    std::minstd_rand random(seed);
    if (random() % 4 == 0)
        return raw(data, size, maxSize);
    Parts parts = unpack(data, size);
    if (parts.empty())
        return raw(data, size, maxSize);

    std::vector<std::size_t> xml;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (isXml(parts[i].first))
            xml.push_back(i);
    // When XML parts exist, seven picks in eight go to one of them; otherwise any part may be
    // chosen.
    const std::size_t pick = !xml.empty() && random() % 8 != 0 ? xml[random() % xml.size()] : random() % parts.size();
    auto& [name, body] = parts[pick];
    // Of the sixteen choices, one deletes the part, one mutates its name within its current
    // length, one appends a second copy under the same name, and the other thirteen mutate the
    // body.
    switch (random() % 16) {
    case 0:
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(pick));
        break;
    case 1:
        name.resize(raw(reinterpret_cast<std::uint8_t*>(name.data()), name.size(), name.size()));
        break;
    case 2:
        parts.push_back(parts[pick]);
        break;
    default: {
        const std::size_t used = body.size();
        // The body gets room to grow by 64 plus a sixteenth, so 1600 bytes may grow to 1764; the
        // raw mutator changes the first used bytes and the body is cut to the size it returns.
        body.resize(used + 64 + used / 16);
        body.resize(raw(reinterpret_cast<std::uint8_t*>(body.data()), used, body.size()));
    }
    }
    try {
        const std::string packed = pack(parts);
        // The repacked package must fit the fuzzer's buffer; otherwise the input is mutated raw
        // instead.
        if (packed.size() > maxSize)
            return raw(data, size, maxSize);
        std::memcpy(data, packed.data(), packed.size());
        return packed.size();
    } catch (const std::exception&) {
        return raw(data, size, maxSize);
    }
}
