#include "ZipLayout.h"

#include "EngineError.h"
#include "Limits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

std::uint64_t le(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct Range {
    std::uint64_t start;
    std::uint64_t end;
    std::string name;
};

class Reader {
public:
    explicit Reader(const std::string& path)
        : m_path(path)
    {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st { };
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
            fail(Kind::Io, std::strerror(errno));
        m_size = static_cast<std::uint64_t>(st.st_size);
    }
    ~Reader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::uint64_t size() const { return m_size; }

    std::vector<unsigned char> at(std::uint64_t offset, std::uint64_t length, const char* what) const
    {
        if (offset > m_size || length > m_size - offset)
            fail(Kind::Damaged, std::string("the zip archive is broken: ") + what + " lies beyond its end");
        std::vector<unsigned char> out(static_cast<std::size_t>(length));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(Kind::Io, n < 0 ? std::strerror(errno) : "the file ended while being read");
            done += static_cast<std::size_t>(n);
        }
        return out;
    }

    [[noreturn]] void fail(Kind kind, const std::string& detail) const
    {
        throw EngineError::make(kind, m_path, detail);
    }

private:
    std::string m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

} // namespace

std::uint64_t ZipLayout::check(const std::string& path, std::uint64_t entries)
{
    const Reader file(path);
    const auto broken
        = [&](const std::string& detail) { file.fail(Kind::Damaged, "the zip archive is broken: " + detail); };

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
        broken("it has no end record");
    const unsigned char* end = &tail[endAt - (file.size() - tailLength)];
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
                count = le(end64.data() + 32, 8);
                cdSize = le(end64.data() + 40, 8);
                cdOffset = le(end64.data() + 48, 8);
            }
        }
    }
    if (count != entries)
        broken("its central directory does not agree with itself on the number of entries");
    if (cdSize > Limits::maxCentralDirectory)
        file.fail(Kind::Hostile, "its central directory is larger than any document needs");
    const auto cd = file.at(cdOffset, cdSize, "the central directory");

    std::vector<Range> ranges;
    ranges.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (cd.size() - at < centralSize || le(&cd[at], 4) != centralSig)
            broken("its central directory is cut short");
        const unsigned char* record = &cd[at];
        std::uint64_t compressed = le(record + 20, 4);
        std::uint64_t size = le(record + 24, 4);
        const std::size_t nameLength = static_cast<std::size_t>(le(record + 28, 2));
        const std::size_t extraLength = static_cast<std::size_t>(le(record + 30, 2));
        const std::size_t commentLength = static_cast<std::size_t>(le(record + 32, 2));
        std::uint64_t offset = le(record + 42, 4);
        if (cd.size() - at - centralSize < nameLength + extraLength + commentLength)
            broken("its central directory is cut short");
        const std::string name(reinterpret_cast<const char*>(record + centralSize), nameLength);
        // ZIP64: the fields that overflowed follow in the extra field 0x0001, in this order.
        const unsigned char* extra = record + centralSize + nameLength;
        for (std::size_t e = 0; e + 4 <= extraLength;) {
            const std::uint64_t id = le(extra + e, 2);
            const std::size_t length = static_cast<std::size_t>(le(extra + e + 2, 2));
            if (e + 4 + length > extraLength)
                break;
            if (id == 1) {
                std::size_t f = e + 4;
                for (std::uint64_t* field : { &size, &compressed, &offset }) {
                    if (*field != 0xFFFFFFFF)
                        continue;
                    if (f + 8 > e + 4 + length)
                        broken("the ZIP64 sizes of " + name + " are missing");
                    *field = le(extra + f, 8);
                    f += 8;
                }
            }
            e += 4 + length;
        }
        at += centralSize + nameLength + extraLength + commentLength;

        // One read for the header and the name it should carry.
        const auto local = file.at(offset,
            std::min<std::uint64_t>(localSize + nameLength, file.size() - std::min(offset, file.size())),
            "the local header of an entry");
        if (local.size() < localSize + nameLength || le(local.data(), 4) != localSig
            || le(local.data() + 26, 2) != nameLength
            || !std::equal(name.begin(), name.end(), local.begin() + localSize))
            broken("the local header of " + name + " is not where the central directory says");
        const std::size_t localName = nameLength;
        const std::size_t localExtra = static_cast<std::size_t>(le(local.data() + 28, 2));
        const std::uint64_t dataEnd = offset + localSize + localName + localExtra + compressed;
        if (dataEnd > cdOffset)
            broken("the data of " + name + " runs into the central directory");
        ranges.push_back({ offset, dataEnd, name });
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].start < ranges[i - 1].end)
            file.fail(Kind::Hostile,
                "the zip entries " + ranges[i - 1].name + " and " + ranges[i].name
                    + " share stored bytes, a trick of zip bombs");
    return file.size();
}

} // namespace engine
