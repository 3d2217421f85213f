#include "AtomicFile.h"

#include "EngineError.h"
#include "WriteFailureReason.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

AtomicFile::AtomicFile(const std::string& path)
    : m_path(path)
{
    if (path.empty())
        fail("no file name was given");
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        fail("the path names a folder, not a file");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    m_prefix = folder + "." + base + ".";

    struct stat existing { };
    const bool replaces = ::stat(path.c_str(), &existing) == 0;
    m_replaces = replaces;
    if (replaces && S_ISDIR(existing.st_mode))
        fail(WriteFailureReason(EISDIR));

    if (!openUnnamed(folder.empty() ? std::string(".") : folder))
        openNamed();
    if (replaces)
        ::fchmod(m_fd, existing.st_mode & 07777);
}

AtomicFile::~AtomicFile()
{
    if (!m_committed)
        discard();
}

bool AtomicFile::openUnnamed(const std::string& folder)
{
    // Naming it later goes through /proc; without it the file could never be committed.
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return m_fd >= 0; // unsupported here, or failing: the named path reports why
}

std::string AtomicFile::candidate()
{
    // Unique enough with O_EXCL retrying; std::random_device costs more than the whole save.
    static std::atomic<unsigned> counter { 0 };
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long tag = (seed ^ (static_cast<unsigned long long>(::getpid()) << 32)) + counter++;
    return m_prefix + std::to_string(tag % 1000000007ull) + ".tmp";
}

void AtomicFile::openNamed()
{
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const std::string name = candidate();
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_tempPath = name;
        else if (errno != EEXIST)
            fail(WriteFailureReason(errno));
    }
    if (m_fd < 0)
        fail("no temporary file could be created");
}

void AtomicFile::link()
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = candidate();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempPath = name;
            return;
        }
        if (errno != EEXIST)
            fail(WriteFailureReason(errno));
    }
    fail("no temporary file could be created");
}

void AtomicFile::commit()
{
    if (m_tempPath.empty())
        link();
    if (::close(m_fd) != 0) {
        m_fd = -1;
        fail(WriteFailureReason(errno));
    }
    m_fd = -1;
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        fail(WriteFailureReason(errno));
    m_committed = true;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

void AtomicFile::fail(const std::string& detail)
{
    discard();
    throw EngineError::make(EngineError::Kind::WriteFailed, m_path, detail);
}

} // namespace engine
