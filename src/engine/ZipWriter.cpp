/*
 * Writes a zip archive in one forward pass to a ByteSink. Each add writes the local header, the
 * name and the body bytes at once, and appends that entry's central record to m_central. finish
 * writes m_central and the end record, so it comes last. Every byte goes through put, which keeps
 * m_offset equal to the bytes written so far, and the offsets recorded in the central directory
 * depend on that.
 */
#include "ZipWriter.h"

#include "ByteSink.h"

#include <ctime>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Largest value that fits a 32-bit field. No ZIP64 fields are written, so any size or offset above
// it cannot be stored.
constexpr std::uint64_t max32 = 0xFFFFFFFFull;

// Zip fields are little-endian, so the low byte is written first.
void put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint64_t v)
{
    put16(out, static_cast<std::uint32_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint32_t>((v >> 16) & 0xFFFF));
}

// DOS time has two-second resolution: 14:37:45 becomes (14<<11)|(37<<5)|22. The date counts years
// from 1980.
void putDosTime(std::vector<unsigned char>& out, std::time_t when)
{
    std::tm t {};
    // When the conversion fails or the year is before the format's range, writes time 0 and date
    // month 1, day 1, year offset 0.
    if (!localtime_r(&when, &t) || t.tm_year < 80) {
        put16(out, 0);
        put16(out, (1 << 5) | 1);
        return;
    }
    put16(out, static_cast<std::uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2)));
    put16(out, static_cast<std::uint32_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday));
}

bool needsUtf8Flag(const ZipEntry& entry)
{
    // The flag is set only when the stored bytes are the name itself and at least one byte is not
    // ASCII.
    if (entry.rawName != entry.name)
        return false;
    for (unsigned char c : entry.rawName)
        if (c >= 0x80)
            return true;
    return false;
}

std::uint32_t versionNeeded(const ZipEntry& entry)
{
    return entry.method == 0 ? 10 : 20;
}

// The fields the local and the central header share, from "version needed" to the name's length.
void putCommonFields(std::vector<unsigned char>& header, const ZipEntry& entry, std::uint16_t flags)
{
    put16(header, versionNeeded(entry));
    put16(header, flags);
    put16(header, entry.method);
    putDosTime(header, entry.mtime);
    put32(header, entry.crc);
    put32(header, entry.compressedSize);
    put32(header, entry.size);
    put16(header, static_cast<std::uint32_t>(entry.rawName.size()));
}

} // namespace

ZipWriter::ZipWriter(ByteSink& sink)
    : m_sink(sink)
{
}

void ZipWriter::add(const ZipEntry& entry, const Body& body)
{
    // Refuses the entry before anything is written. The offset and the sizes must fit 32-bit
    // fields, and the entry count must fit the end record's 16-bit fields, which allows at most
    // 65535 entries.
    if (m_offset > max32 || entry.size > max32 || entry.compressedSize > max32 || m_count >= 0xFFFF)
        throw std::runtime_error("the document is too large to be saved");
    // The local header's offset, taken before it is written; the central record points here.
    const auto offset = static_cast<std::uint32_t>(m_offset);
    const auto flags = static_cast<std::uint16_t>(needsUtf8Flag(entry) ? 0x0800 : 0);
    std::vector<unsigned char> header;
    put32(header, 0x04034b50);
    putCommonFields(header, entry, flags);
    // Extra field length: the local header has no extra field.
    put16(header, 0);
    put(header);
    put(entry.rawName.data(), entry.rawName.size());

    std::uint64_t written = 0;
    body([&](const char* data, std::size_t size) {
        written += size;
        put(data, size);
    });
    // The local header and the body already sit in the sink when this throws.
    if (written != entry.compressedSize)
        throw std::runtime_error("the part " + std::string(entry.name) + " changed size while it was copied");

    put32(m_central, 0x02014b50);
    // Version made by: the entry's opsys in the high byte and 20 in the low byte.
    put16(m_central, (static_cast<std::uint32_t>(entry.opsys) << 8) | 20);
    putCommonFields(m_central, entry, flags);
    // Extra field length, comment length, disk number start and internal attributes, all zero.
    put16(m_central, 0);
    put16(m_central, 0);
    put16(m_central, 0);
    put16(m_central, 0);
    put32(m_central, entry.externalAttributes);
    put32(m_central, offset);
    m_central.insert(m_central.end(), entry.rawName.begin(), entry.rawName.end());
    ++m_count;
}

void ZipWriter::finish()
{
    // The central directory begins where the last entry's bytes ended.
    const std::uint64_t start = m_offset;
    put(m_central);
    const std::uint64_t size = m_offset - start;
    // The directory's start and size must fit the end record's 32-bit fields.
    if (m_offset > max32)
        throw std::runtime_error("the document is too large to be saved");
    std::vector<unsigned char> end;
    put32(end, 0x06054b50);
    // Disk numbers are both 0: the archive is a single file.
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint32_t>(m_count));
    put16(end, static_cast<std::uint32_t>(m_count));
    put32(end, size);
    put32(end, start);
    // Archive comment length: no comment.
    put16(end, 0);
    put(end);
}

void ZipWriter::put(const std::vector<unsigned char>& bytes)
{
    put(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ZipWriter::put(const char* data, std::size_t size)
{
    m_sink.write(data, size);
    m_offset += size;
}

} // namespace engine
