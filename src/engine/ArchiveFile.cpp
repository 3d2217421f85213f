/*
 * Opens an archive read-only, records its size and, for a file of 1 byte to 2 MB, reads it whole
 * into m_whole during construction so that later reads are memory copies; an empty or larger file
 * is read from the descriptor on every call through readAt. at() checks a range against the
 * recorded size and reports Damaged, read() serves from the buffer or the file, and every failure
 * goes through fail(), which throws an EngineError carrying the path.
 */
#include "ArchiveFile.h"

#include "ReadAt.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

ArchiveFile::ArchiveFile(const std::string& path)
    : m_path(path)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st { };
    // A throwing constructor never reaches the destructor, so the descriptor is closed here by
    // hand; errno is saved first because close may overwrite it.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        fail(EngineError::Kind::Io, error == ENOENT ? "the file does not exist" : std::strerror(error));
    }
    // Opening a folder read-only succeeds, so it has to be refused after fstat.
    if (S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        fail(EngineError::Kind::Io, "it is a folder");
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    constexpr std::uint64_t kReadWholeUpTo = 2 * 1024 * 1024;
    // A 1 MB archive costs one read here; an empty one or a 3 MB one leaves m_whole empty and
    // every read goes to the file.
    if (m_size > 0 && m_size <= kReadWholeUpTo) {
        std::vector<char> whole(static_cast<std::size_t>(m_size));
        // The destructor will not run if this throws, so the catch closes the descriptor before
        // rethrowing.
        try {
            readFile(0, whole.data(), whole.size());
        } catch (...) {
            ::close(m_fd);
            throw;
        }
        m_whole = std::move(whole);
    }
}

ArchiveFile::~ArchiveFile()
{
    ::close(m_fd);
}

std::vector<unsigned char> ArchiveFile::at(std::uint64_t offset, std::uint64_t length, const char* what) const
{
    // Checked as length > m_size - offset so that offset + length cannot overflow; offset <=
    // m_size first keeps the subtraction valid. Size 100, offset 90, length 20: 20 > 10, Damaged.
    if (offset > m_size || length > m_size - offset)
        fail(EngineError::Kind::Damaged, std::string("the zip archive is broken: ") + what + " lies beyond its end");
    std::vector<unsigned char> out(static_cast<std::size_t>(length));
    read(offset, reinterpret_cast<char*>(out.data()), out.size());
    return out;
}

void ArchiveFile::read(std::uint64_t offset, char* out, std::size_t length) const
{
    if (!m_whole.empty()) {
        // The same overflow-free test, reported as Io because callers of read() have already
        // placed the range inside the archive.
        if (offset > m_whole.size() || length > m_whole.size() - offset)
            fail(EngineError::Kind::Io, "the file ended while being read");
        std::memcpy(out, m_whole.data() + offset, length);
        return;
    }
    readFile(offset, out, length);
}

void ArchiveFile::readFile(std::uint64_t offset, char* out, std::size_t length) const
{
    // A short count means the file ended early, for instance when it shrank after it was opened.
    if (readAt(m_fd, m_path, offset, out, length) < length)
        fail(EngineError::Kind::Io, "the file ended while being read");
}

void ArchiveFile::fail(EngineError::Kind kind, const std::string& detail) const
{
    throw EngineError::make(kind, m_path, detail);
}

} // namespace engine
