#include "CraftedZip.h"

#include "ZipFile.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace {

void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t crcOf(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string central(
    const std::string& name, const std::string& data, std::uint64_t offset, const CraftedZip::Options& o)
{
    std::string out;
    put(out, 0x02014b50, 4);
    put(out, 45, 2);
    put(out, 45, 2);
    put(out, o.descriptors ? 8 : 0, 2);
    put(out, 0, 2); // stored
    put(out, 0x5421, 4); // a time and date
    put(out, crcOf(data), 4);
    put(out, o.zip64 ? 0xFFFFFFFF : data.size(), 4);
    put(out, o.zip64 ? 0xFFFFFFFF : data.size(), 4);
    put(out, name.size(), 2);
    put(out, o.zip64 ? 28 : 0, 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 0, 4);
    put(out, o.zip64 ? 0xFFFFFFFF : offset, 4);
    out += name;
    if (o.zip64) {
        put(out, 1, 2);
        put(out, 24, 2);
        put(out, data.size(), 8);
        put(out, data.size(), 8);
        put(out, offset, 8);
    }
    return out;
}

} // namespace

std::string CraftedZip::local(const Entry& entry, bool descriptor)
{
    std::string out;
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, descriptor ? 8 : 0, 2);
    put(out, 0, 2);
    put(out, 0x5421, 4);
    put(out, descriptor ? 0 : crcOf(entry.data), 4);
    put(out, descriptor ? 0 : entry.data.size(), 4);
    put(out, descriptor ? 0 : entry.data.size(), 4);
    put(out, entry.name.size(), 2);
    put(out, 0, 2);
    out += entry.name + entry.data;
    if (descriptor) {
        put(out, 0x08074b50, 4);
        put(out, crcOf(entry.data), 4);
        put(out, entry.data.size(), 4);
        put(out, entry.data.size(), 4);
    }
    return out;
}

std::string CraftedZip::archive(
    const std::vector<Entry>& entries, const std::vector<Alias>& aliases, const Options& options)
{
    std::string out;
    std::string directory;
    std::map<std::string, std::uint64_t> offsets;
    for (const Entry& entry : entries) {
        offsets[entry.name] = out.size();
        directory += central(entry.name, entry.data, out.size(), options);
        out += local(entry, options.descriptors);
    }
    for (const Alias& alias : aliases)
        directory += central(alias.name, alias.data, offsets.at(alias.at) + alias.skip, options);
    const std::uint64_t count = entries.size() + aliases.size();
    const std::uint64_t directoryAt = out.size();
    out += directory;
    if (options.zip64) {
        const std::uint64_t end64At = out.size();
        put(out, 0x06064b50, 4);
        put(out, 44, 8);
        put(out, 45, 2);
        put(out, 45, 2);
        put(out, 0, 4);
        put(out, 0, 4);
        put(out, count, 8);
        put(out, count, 8);
        put(out, directory.size(), 8);
        put(out, directoryAt, 8);
        put(out, 0x07064b50, 4);
        put(out, 0, 4);
        put(out, end64At, 8);
        put(out, 1, 4);
    }
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, options.zip64 ? 0xFFFF : count, 2);
    put(out, options.zip64 ? 0xFFFF : count, 2);
    put(out, options.zip64 ? 0xFFFFFFFF : directory.size(), 4);
    put(out, options.zip64 ? 0xFFFFFFFF : directoryAt, 4);
    put(out, 0, 2);
    return out;
}

std::vector<CraftedZip::Entry> CraftedZip::entriesOf(const std::string& path)
{
    std::vector<Entry> out;
    for (auto& [name, data] : ZipFile::readAll(path))
        out.push_back({ name, data });
    return out;
}

void CraftedZip::save(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}
