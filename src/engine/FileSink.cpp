#include "FileSink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace engine {

namespace {
constexpr std::size_t bufferSize = 1 << 16; // below malloc's mmap threshold: no page faults per save
}

FileSink::FileSink(int fd)
    : m_fd(fd)
{
    m_buffer.reserve(bufferSize);
}

void FileSink::write(const char* data, std::size_t size)
{
    if (m_buffer.size() + size > bufferSize)
        flush();
    if (size >= bufferSize) {
        writeAll(data, size); // a large piece goes out as it is, never copied into the buffer
        return;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
}

void FileSink::flush()
{
    writeAll(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void FileSink::writeAll(const char* p, std::size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::strerror(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void FileSink::finish()
{
    flush();
}

} // namespace engine
