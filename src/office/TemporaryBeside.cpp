/*
 * Writes a file by filling a temporary file in the target's folder and renaming it over the
 * target. The constructor checks the name, records whether a file is being replaced along with its
 * permission bits, and creates the temporary file. fillFrom copies the bytes into it, and commit
 * syncs it when it replaces a file, then renames it. The destructor removes the temporary file
 * unless commit cleared its path.
 */
#include "TemporaryBeside.h"

#include "OfficeError.h"
#include "WriteFailureReason.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office {

TemporaryBeside::TemporaryBeside(const std::string& target)
    : m_target(target)
{
    // For "/a/b.odt" the base is "b.odt" and the prefix "/a/.b.odt.", giving candidates like
    // "/a/.b.odt.1234-0.tmp".
    const auto slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        throw OfficeError(
            OfficeError::Kind::WriteFailed, "Cannot save \"" + target + "\" (the path names a folder, not a file).");
    struct stat existing { };
    m_replaces = ::stat(target.c_str(), &existing) == 0;
    if (m_replaces && S_ISDIR(existing.st_mode))
        fail(EISDIR);
    // The stat struct starts zeroed, so with no existing file the mode is 0; commit uses it only
    // when m_replaces is set.
    m_mode = existing.st_mode & 07777;
    static std::atomic<unsigned> counter { 0 };
    const std::string prefix
        = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + base + ".";
    // A name taken by another process (EEXIST) moves on to the next counter value, up to 16 tries;
    // any other error fails at once.
    for (int attempt = 0; attempt < 16 && m_path.empty(); ++attempt) {
        const std::string candidate = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_path = candidate;
        } else if (errno != EEXIST) {
            fail(errno);
        }
    }
    if (m_path.empty())
        throw OfficeError(
            OfficeError::Kind::WriteFailed, "Cannot save \"" + target + "\" (no temporary file could be created).");
}

TemporaryBeside::~TemporaryBeside()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

void TemporaryBeside::fillFrom(const std::string& source)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(errno);
    const int out = ::open(m_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // If the output cannot be opened, the copy loop is skipped, but the input is still closed
    // before the error is thrown.
    int error = out < 0 ? errno : 0;
    char buffer[1 << 16];
    while (error == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        // write may store fewer bytes than asked for, so this loop continues from done until the
        // whole chunk is written; EINTR repeats the write.
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                error = errno;
            else if (put > 0)
                done += put;
        }
    }
    ::close(in);
    // An error from close can report a write that did not succeed, but the first error found is
    // the one kept.
    if (out >= 0 && ::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fail(error);
}

void TemporaryBeside::commit()
{
    // Only a file that replaces another needs its data on disk before the rename.
    if (m_replaces) {
        ::chmod(m_path.c_str(), m_mode);
        // The sync runs before the rename, so the target never names a file whose data is not yet
        // on disk.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            fail(error);
        }
        ::close(fd);
    }
    if (::rename(m_path.c_str(), m_target.c_str()) != 0)
        fail(errno);
    // Clearing the path keeps the destructor from unlinking the file that now has the target's
    // name.
    m_path.clear();
}

void TemporaryBeside::fail(int error)
{
    throw OfficeError(OfficeError::Kind::WriteFailed,
        "Cannot save \"" + m_target + "\" (" + engine::WriteFailureReason(error) + ").");
}

} // namespace office
