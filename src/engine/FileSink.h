#pragma once

#include "ByteSink.h"

#include <string>
#include <vector>

namespace engine {

// Buffered writes to an open file descriptor it does not own; finish() flushes (syncing is the
// saving file's decision). Failures throw std::runtime_error carrying the system's reason.
class FileSink : public ByteSink {
public:
    explicit FileSink(int fd);
    void write(const char* data, std::size_t size) override;
    void finish() override;

private:
    void flush();
    void writeAll(const char* data, std::size_t size);

    int m_fd;
    std::vector<char> m_buffer;
};

} // namespace engine
