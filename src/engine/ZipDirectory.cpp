#include "ZipDirectory.h"

#include "ArchiveFile.h"
#include "EngineError.h"
#include "Limits.h"
#include "ZipEntryName.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {

using Kind = EngineError::Kind;

constexpr std::uint32_t localSig = 0x04034b50;
constexpr std::uint32_t centralSig = 0x02014b50;
constexpr std::uint32_t endSig = 0x06054b50;
constexpr std::uint32_t end64Sig = 0x06064b50;
constexpr std::uint32_t locator64Sig = 0x07064b50;
constexpr std::size_t localSize = 30;
constexpr std::size_t centralSize = 46;
constexpr std::size_t endSize = 22;
constexpr std::uint16_t zip64Extra = 0x0001;
constexpr std::uint16_t unicodePathExtra = 0x7075;
constexpr std::uint16_t encryptedFlag = 0x0001;
constexpr std::uint16_t utf8Flag = 0x0800;

std::uint64_t le(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// <0, 0, >0 as a and b compare ignoring ASCII case.
int compareNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(asciiLower(a[i]));
        const auto y = static_cast<unsigned char>(asciiLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool unsafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return true;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return true;
    if (name.size() >= 2 && name[1] == ':')
        return true;
    std::size_t start = 0;
    for (;;) {
        const auto end = name.find('/', start);
        if (name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..")
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

// A DOS date and time as the local time it names, normalised by mktime as zip readers do.
std::time_t dosTime(std::uint16_t time, std::uint16_t date)
{
    std::tm tm {};
    tm.tm_isdst = -1;
    tm.tm_year = ((date >> 9) & 127) + 1980 - 1900;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = (time >> 11) & 31;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time << 1) & 62;
    return std::mktime(&tm);
}

// One central record's extra fields, checked to lie inside it.
struct Extras {
    std::optional<std::string_view> zip64;
    std::optional<std::string_view> unicodePath;
};

std::optional<Extras> parseExtras(const unsigned char* extra, std::size_t length)
{
    Extras out;
    std::size_t e = 0;
    for (; e + 4 <= length;) {
        const auto id = static_cast<std::uint16_t>(le(extra + e, 2));
        const std::size_t size = static_cast<std::size_t>(le(extra + e + 2, 2));
        if (size > length - e - 4)
            return std::nullopt;
        const std::string_view data(reinterpret_cast<const char*>(extra + e + 4), size);
        if (id == zip64Extra && !out.zip64)
            out.zip64 = data;
        if (id == unicodePathExtra && !out.unicodePath)
            out.unicodePath = data;
        e += 4 + size;
    }
    return out; // fewer than 4 bytes left over are padding some writers leave
}

// The UTF-8 name an Info-ZIP Unicode path field gives for `raw`, when it is meant for these very bytes.
std::optional<std::string_view> unicodePath(std::string_view field, std::string_view raw)
{
    if (field.size() < 5 || field[0] != 1)
        return std::nullopt;
    const auto crc = static_cast<std::uint32_t>(le(reinterpret_cast<const unsigned char*>(field.data()) + 1, 4));
    const auto actual = static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size())));
    const std::string_view name = field.substr(5);
    if (crc != actual || !ZipEntryName::looksUtf8(name))
        return std::nullopt;
    return name;
}

// The central directory read a window at a time: its records are small, it may be large.
class Window {
public:
    Window(const ArchiveFile& file, std::uint64_t offset, std::uint64_t size)
        : m_file(file)
        , m_next(offset)
        , m_left(size)
    {
    }

    // The next `n` bytes, valid until the next call; nullptr when fewer are left.
    const unsigned char* peek(std::size_t n)
    {
        const std::size_t have = m_buffer.size() - m_at;
        if (have >= n)
            return m_buffer.data() + m_at;
        if (n - have > m_left)
            return nullptr;
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_at));
        m_at = 0;
        const auto more = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, std::max(n - have, step)));
        m_buffer.resize(have + more);
        m_file.read(m_next, reinterpret_cast<char*>(m_buffer.data() + have), more);
        m_next += more;
        m_left -= more;
        return m_buffer.data();
    }
    void skip(std::size_t n) { m_at += n; }

private:
    static constexpr std::size_t step = 256u << 10;
    const ArchiveFile& m_file;
    std::uint64_t m_next;
    std::uint64_t m_left;
    std::vector<unsigned char> m_buffer;
    std::size_t m_at = 0;
};

// Where the central directory lies and how many entries it holds, from the end record (and the
// ZIP64 one, where the end record says to look there), checked to be possible.
struct EndRecord {
    std::uint64_t count = 0;
    std::uint64_t cdSize = 0;
    std::uint64_t cdOffset = 0;

    static EndRecord find(const ArchiveFile& file)
    {
        const std::uint64_t tailLength = std::min<std::uint64_t>(file.size(), endSize + 0xFFFF);
        const auto tail = file.at(file.size() - tailLength, tailLength, "the end record");
        std::uint64_t endAt = 0;
        bool found = false;
        for (std::uint64_t i = tailLength >= endSize ? tailLength - endSize + 1 : 0; i-- > 0;) {
            if (le(&tail[i], 4) == endSig) {
                endAt = file.size() - tailLength + i;
                found = true;
                break;
            }
        }
        if (!found)
            file.fail(Kind::Damaged, "the zip archive is broken: it has no end record");
        const unsigned char* end = &tail[endAt - (file.size() - tailLength)];
        const auto broken
            = [&](const std::string& detail) { file.fail(Kind::Damaged, "the zip archive is broken: " + detail); };
        if (le(end + 4, 2) != 0 || le(end + 6, 2) != 0)
            broken("it spans several disks");
        std::uint64_t countHere = le(end + 8, 2);
        std::uint64_t count = le(end + 10, 2);
        std::uint64_t cdSize = le(end + 12, 4);
        std::uint64_t cdOffset = le(end + 16, 4);
        if (count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) {
            if (endAt >= 20) {
                const auto locator = file.at(endAt - 20, 20, "the ZIP64 locator");
                if (le(locator.data(), 4) == locator64Sig) {
                    const auto end64 = file.at(le(locator.data() + 8, 8), 56, "the ZIP64 end record");
                    if (le(end64.data(), 4) != end64Sig)
                        broken("the ZIP64 end record is not where its locator says");
                    if (le(end64.data() + 16, 4) != 0 || le(end64.data() + 20, 4) != 0)
                        broken("it spans several disks");
                    countHere = le(end64.data() + 24, 8);
                    count = le(end64.data() + 32, 8);
                    cdSize = le(end64.data() + 40, 8);
                    cdOffset = le(end64.data() + 48, 8);
                }
            }
        }
        if (countHere != count)
            broken("its central directory does not agree with itself on the number of entries");
        if (count > Limits::maxEntries)
            file.fail(Kind::Hostile, "the archive holds too many entries");
        if (cdSize > Limits::maxCentralDirectory)
            file.fail(Kind::Hostile, "its central directory is larger than any document needs");
        if (cdOffset > endAt || cdSize > endAt - cdOffset)
            broken("its central directory runs into its end record");
        return { count, cdSize, cdOffset };
    }
};

struct Range {
    std::uint64_t start;
    std::uint64_t end;
    std::uint32_t entry;
};

// Where an entry's names lie in the arena while it still grows.
struct NameSpans {
    std::size_t name;
    std::size_t nameLength;
    std::size_t raw;
    std::size_t rawLength;
};

} // namespace

ZipDirectory::ZipDirectory(const ArchiveFile& file)
{
    const auto broken
        = [&](const std::string& detail) { file.fail(Kind::Damaged, "the zip archive is broken: " + detail); };

    const EndRecord end = EndRecord::find(file);
    const std::uint64_t count = end.count;
    const std::uint64_t cdOffset = end.cdOffset;
    Window cd(file, cdOffset, end.cdSize);

    m_entries.reserve(static_cast<std::size_t>(count));
    std::vector<NameSpans> spans;
    spans.reserve(static_cast<std::size_t>(count));
    std::vector<Range> ranges;
    ranges.reserve(static_cast<std::size_t>(count));
    std::uint64_t declared = 0;
    std::uint64_t stored = 0;
    std::uint32_t lastDosTime = 0xFFFFFFFF;
    std::time_t lastTime = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const unsigned char* record = cd.peek(centralSize);
        if (!record || le(record, 4) != centralSig)
            broken("its central directory is cut short");
        const auto flags = static_cast<std::uint16_t>(le(record + 8, 2));
        std::uint64_t compressed = le(record + 20, 4);
        std::uint64_t size = le(record + 24, 4);
        const std::size_t nameLength = static_cast<std::size_t>(le(record + 28, 2));
        const std::size_t extraLength = static_cast<std::size_t>(le(record + 30, 2));
        const std::size_t commentLength = static_cast<std::size_t>(le(record + 32, 2));
        std::uint64_t offset = le(record + 42, 4);
        record = cd.peek(centralSize + nameLength + extraLength + commentLength);
        if (!record)
            broken("its central directory is cut short");
        const std::string_view raw(reinterpret_cast<const char*>(record + centralSize), nameLength);
        const auto shown = [&] { return std::string(raw); }; // for messages until the name is known
        const auto extras = parseExtras(record + centralSize + nameLength, extraLength);
        if (!extras)
            broken("the extra fields of " + shown() + " run past their record");
        // ZIP64: the fields that overflowed follow in its extra field, in this order.
        std::size_t f = 0;
        for (std::uint64_t* field : { &size, &compressed, &offset }) {
            if (*field != 0xFFFFFFFF)
                continue;
            if (!extras->zip64 || f + 8 > extras->zip64->size())
                broken("the ZIP64 sizes of " + shown() + " are missing");
            *field = le(reinterpret_cast<const unsigned char*>(extras->zip64->data()) + f, 8);
            f += 8;
        }
        cd.skip(centralSize + nameLength + extraLength + commentLength);

        if (flags & encryptedFlag)
            file.fail(Kind::Encrypted, "the zip entries are encrypted");
        if ((flags & utf8Flag) && !ZipEntryName::looksUtf8(raw))
            broken("the name " + shown() + " is not the UTF-8 its entry says it is");
        NameSpans span { m_names.size(), raw.size(), m_names.size(), raw.size() };
        m_names.append(raw);
        const std::optional<std::string_view> unicode
            = extras->unicodePath ? unicodePath(*extras->unicodePath, raw) : std::nullopt;
        if (unicode) {
            // The Unicode path stands in for the stored bytes, which are written back as it.
            span = { m_names.size(), unicode->size(), m_names.size(), unicode->size() };
            m_names.append(*unicode);
        } else if (!(flags & utf8Flag)) {
            if (auto converted = ZipEntryName::fromCp437(raw)) {
                span.name = m_names.size();
                span.nameLength = converted->size();
                m_names.append(*converted);
            }
        }
        const std::string_view name(m_names.data() + span.name, span.nameLength);
        const std::string_view rawName(m_names.data() + span.raw, span.rawLength);
        if (unsafeName(name) || unsafeName(rawName))
            file.fail(Kind::Hostile, "an entry name points outside the package: " + std::string(name));

        // One read for the header and the name it should carry.
        const auto local = file.at(offset,
            std::min<std::uint64_t>(localSize + nameLength, file.size() - std::min(offset, file.size())),
            "the local header of an entry");
        if (local.size() < localSize + nameLength || le(local.data(), 4) != localSig
            || le(local.data() + 26, 2) != nameLength
            || std::string_view(reinterpret_cast<const char*>(local.data()) + localSize, nameLength) != raw)
            broken("the local header of " + shown() + " is not where the central directory says");
        const std::uint64_t dataOffset = offset + localSize + nameLength + le(local.data() + 28, 2);
        if (compressed > cdOffset || dataOffset > cdOffset - compressed)
            broken("the data of " + shown() + " runs into the central directory");
        ranges.push_back({ offset, dataOffset + compressed, static_cast<std::uint32_t>(i) });

        ZipEntry entry;
        entry.index = static_cast<std::uint32_t>(i);
        entry.size = size;
        entry.compressedSize = compressed;
        entry.dataOffset = dataOffset;
        entry.crc = static_cast<std::uint32_t>(le(record + 16, 4));
        entry.method = static_cast<std::uint16_t>(le(record + 10, 2));
        const auto stamp = static_cast<std::uint32_t>(le(record + 12, 4));
        if (stamp != lastDosTime) {
            lastDosTime = stamp;
            lastTime = dosTime(static_cast<std::uint16_t>(stamp & 0xFFFF), static_cast<std::uint16_t>(stamp >> 16));
        }
        entry.mtime = lastTime;
        entry.opsys = record[5];
        entry.externalAttributes = static_cast<std::uint32_t>(le(record + 38, 4));
        declared += std::min<std::uint64_t>(size, Limits::maxDeclaredTotal + 1); // no wrapping round
        stored += compressed;
        m_entries.push_back(entry);
        spans.push_back(span);
    }
    if (declared > Limits::maxDeclaredTotal || stored > Limits::maxPackage)
        file.fail(Kind::Hostile, "the package is larger than any document could be");

    const auto nameOf = [&](std::uint32_t entry) { return m_names.substr(spans[entry].name, spans[entry].nameLength); };
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].start < ranges[i - 1].end)
            file.fail(Kind::Hostile,
                "the zip entries " + nameOf(ranges[i - 1].entry) + " and " + nameOf(ranges[i].entry)
                    + " share stored bytes, a trick of zip bombs");

    m_names.shrink_to_fit();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_entries[i].name = std::string_view(m_names.data() + spans[i].name, spans[i].nameLength);
        m_entries[i].rawName = std::string_view(m_names.data() + spans[i].raw, spans[i].rawLength);
    }
    index(file);
}

void ZipDirectory::index(const ArchiveFile& file)
{
    m_byName.resize(m_entries.size());
    for (std::size_t i = 0; i < m_byName.size(); ++i)
        m_byName[i] = static_cast<std::uint32_t>(i);
    // Equal names in directory order, so the later one is reported as the repeat.
    std::stable_sort(m_byName.begin(), m_byName.end(),
        [&](std::uint32_t a, std::uint32_t b) { return compareNames(m_entries[a].name, m_entries[b].name) < 0; });
    for (std::size_t i = 1; i < m_byName.size(); ++i)
        if (compareNames(m_entries[m_byName[i - 1]].name, m_entries[m_byName[i]].name) == 0)
            file.fail(Kind::Hostile, "the entry name " + std::string(m_entries[m_byName[i]].name) + " occurs twice");
}

const ZipEntry* ZipDirectory::find(std::string_view name) const
{
    const auto it = std::lower_bound(m_byName.begin(), m_byName.end(), name,
        [&](std::uint32_t entry, std::string_view key) { return compareNames(m_entries[entry].name, key) < 0; });
    if (it == m_byName.end() || compareNames(m_entries[*it].name, name) != 0)
        return nullptr;
    return &m_entries[*it];
}

} // namespace engine
