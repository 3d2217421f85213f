#include "ZipReader.h"

#include "EngineError.h"
#include "Limits.h"
#include "PartName.h"
#include "ZipLayout.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

using Kind = EngineError::Kind;

bool unsafeName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return true;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return true;
    if (name.size() >= 2 && name[1] == ':')
        return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto end = name.find('/', start);
        const auto segment = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipReader::ZipReader(const std::string& path, const Budgets& budgets)
    : m_path(path)
    , m_budgets(budgets)
{
    int error = 0;
    m_zip.reset(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!m_zip) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        const std::string text = zip_error_strerror(&detail);
        zip_error_fini(&detail);
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_MEMORY)
            fail(Kind::Io, text);
        fail(Kind::Damaged, "the zip archive is broken: " + text);
    }
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > Limits::maxEntries)
        fail(Kind::Hostile, "the archive holds too many entries");
    std::uint64_t declared = 0;
    std::uint64_t stored = 0;
    m_entries.reserve(static_cast<std::size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip.get(), i, 0, &st) != 0)
            fail(Kind::Damaged, zip_strerror(m_zip.get()));
        ZipEntry entry;
        entry.index = i;
        entry.name = st.name ? st.name : "";
        const char* raw = zip_get_name(m_zip.get(), i, ZIP_FL_ENC_RAW);
        entry.rawName = raw ? raw : entry.name;
        entry.size = st.size;
        entry.compressedSize = st.comp_size;
        entry.crc = st.crc;
        entry.method = st.comp_method;
        entry.mtime = st.mtime;
        zip_file_get_external_attributes(m_zip.get(), i, 0, &entry.opsys, &entry.externalAttributes);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            fail(Kind::Encrypted, "the zip entries are encrypted");
        if (unsafeName(entry.name) || unsafeName(entry.rawName))
            fail(Kind::Hostile, "an entry name points outside the package: " + entry.name);
        declared += entry.size;
        stored += entry.compressedSize;
        const std::string key = PartName::lower(entry.name);
        if (!m_byName.emplace(key, m_entries.size()).second)
            fail(Kind::Hostile, "the entry name " + entry.name + " occurs twice");
        m_entries.push_back(std::move(entry));
    }
    if (declared > Limits::maxDeclaredTotal || stored > Limits::maxPackage)
        fail(Kind::Hostile, "the package is larger than any document could be");
    m_size = ZipLayout::check(path, static_cast<std::uint64_t>(count));
    renewReadBudget();
}

ZipReader::~ZipReader() = default;

void ZipReader::renewReadBudget()
{
    m_readLeft = m_budgets.readFor(m_size);
}

void ZipReader::Closer::operator()(zip* archive) const
{
    zip_discard(archive);
}

void ZipReader::check(const ZipEntry& entry) const
{
    if (entry.size > Limits::bombFloor && entry.size / (entry.compressedSize + 1) > Limits::bombRatio)
        fail(Kind::Hostile, "the entry " + entry.name + " would inflate far beyond its stored size (a zip bomb)");
}

const ZipEntry* ZipReader::find(std::string_view name) const
{
    const auto it = m_byName.find(PartName::lower(name));
    return it == m_byName.end() ? nullptr : &m_entries[it->second];
}

std::uint64_t ZipReader::read(
    const ZipEntry& entry, bool raw, const std::function<void(const char*, std::size_t)>& out) const
{
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(m_zip.get(), entry.index, raw ? ZIP_FL_COMPRESSED : 0));
    if (!file)
        fail(Kind::Damaged, "the part " + entry.name + " cannot be read: " + zip_strerror(m_zip.get()));
    std::uint64_t total = 0;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            fail(Kind::Damaged, "the part " + entry.name + " cannot be read: " + zip_file_strerror(file.get()));
        if (n == 0)
            return total;
        if (static_cast<std::uint64_t>(n) > m_readLeft)
            fail(Kind::Hostile,
                "working on it would read more bytes out of it than its bound on bytes read allows ("
                    + m_budgets.describe(m_budgets.readMultiple, m_size) + ")");
        m_readLeft -= static_cast<std::uint64_t>(n);
        total += static_cast<std::uint64_t>(n);
        out(buffer, static_cast<std::size_t>(n));
    }
}

std::string ZipReader::inflate(const ZipEntry& entry, std::size_t cap) const
{
    std::string out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, cap)));
    stream(entry, cap, [&](const char* data, std::size_t size) { out.append(data, size); });
    return out;
}

void ZipReader::stream(
    const ZipEntry& entry, std::size_t cap, const std::function<void(const char*, std::size_t)>& out) const
{
    check(entry);
    if (entry.size > cap)
        fail(Kind::Hostile,
            "the part " + entry.name + " would inflate to " + std::to_string(entry.size >> 20) + " MB, more than the "
                + std::to_string(cap >> 20) + " MB the engine reads of one part");
    std::uint64_t total = 0;
    read(entry, false, [&](const char* data, std::size_t size) {
        total += size;
        if (total > entry.size || total > cap || total > Limits::bombRatio * entry.compressedSize + Limits::bombFloor)
            fail(Kind::Hostile, "the part " + entry.name + " inflates beyond its declared size");
        out(data, size);
    });
    if (total != entry.size)
        fail(Kind::Damaged, "the part " + entry.name + " is truncated");
}

void ZipReader::copyRaw(const ZipEntry& entry, const std::function<void(const char*, std::size_t)>& out) const
{
    const std::uint64_t total = read(entry, true, out);
    if (total != entry.compressedSize)
        fail(Kind::Damaged, "the part " + entry.name + " is truncated");
}

void ZipReader::fail(Kind kind, const std::string& detail) const
{
    throw EngineError::make(kind, m_path, detail);
}

} // namespace engine
