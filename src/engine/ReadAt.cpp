/*
 * Loops pread until the buffer is full, the file ends, or a real error occurs, so callers get a
 * short count only at end of file.
 */
#include "ReadAt.h"

#include "EngineError.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine {

std::size_t readAt(int fd, const std::string& path, std::uint64_t offset, char* out, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        // pread leaves the descriptor's file offset alone, so each retry asks only for the
        // remainder, at the offset plus what is already read.
        const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EngineError::make(EngineError::Kind::Io, path, std::strerror(errno));
        // Zero bytes means end of file; the loop stops and returns the short count.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace engine
