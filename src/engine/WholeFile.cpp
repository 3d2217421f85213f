/*
 * Reads a file whole into memory after checking its type and size, and writes one whole through an
 * AtomicFile. Failures become EngineError values that name the path.
 */
#include "WholeFile.h"

#include "AtomicFile.h"
#include "EngineError.h"
#include "FileSink.h"
#include "Limits.h"
#include "ReadAt.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

using Kind = EngineError::Kind;

std::string WholeFile::read(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EngineError::make(Kind::Io, path, errno == ENOENT ? "the file does not exist" : std::strerror(errno));
    std::string bytes;
    try {
        struct stat st { };
        if (::fstat(fd, &st) != 0)
            throw EngineError::make(Kind::Io, path, std::strerror(errno));
        if (S_ISDIR(st.st_mode))
            throw EngineError::make(Kind::Io, path, "it is a folder");
        // The size is checked before any allocation; maxPackage >> 20 converts bytes to MB for the
        // message.
        if (static_cast<std::uint64_t>(st.st_size) > Limits::maxPackage)
            throw EngineError::make(
                Kind::Hostile, path, "it is larger than " + std::to_string(Limits::maxPackage >> 20) + " MB");
        bytes.resize(static_cast<std::size_t>(st.st_size));
        // Shrinks to the byte count readAt reports, in case the file yields fewer bytes than fstat
        // said.
        bytes.resize(readAt(fd, path, 0, bytes.data(), bytes.size()));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return bytes;
}

void WholeFile::write(const std::string& path, const SinkDecorator& decorate, bool syncBeforeReplace,
    const std::function<void(ByteSink&)>& write)
{
    AtomicFile::Options options;
    options.syncBeforeReplacing = syncBeforeReplace;
    AtomicFile file(path, options);
    try {
        std::unique_ptr<ByteSink> sink = std::make_unique<FileSink>(file.fd());
        if (decorate)
            sink = decorate(std::move(sink));
        write(*sink);
        sink->finish();
    } catch (const EngineError&) {
        throw;
    } catch (const std::exception& e) {
        throw EngineError::make(EngineError::Kind::WriteFailed, path, e.what());
    }
    // Reached only once the callback and finish have returned without throwing.
    file.commit();
}

} // namespace engine
