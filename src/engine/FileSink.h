#pragma once

#include "ByteSink.h"

#include <string>
#include <vector>

namespace engine {

// Buffered writes to an open file descriptor it does not own; finish() flushes and, when asked
// to, syncs the data (needed before a rename replaces a user's file, not for a new file).
// Failures throw std::runtime_error carrying the system's reason.
class FileSink : public ByteSink {
public:
    FileSink(int fd, bool syncOnFinish);
    void write(const char* data, std::size_t size) override;
    void finish() override;

private:
    void flush();

    int m_fd;
    bool m_sync;
    std::vector<char> m_buffer;
};

} // namespace engine
