/*
 * Writes a file as a temporary beside its target and moves it into place on commit. The
 * constructor checks the target, clears stale temporaries, opens an unnamed O_TMPFILE file when
 * /proc is there (else a named temporary), copies owner, group, extended attributes and mode onto
 * it, and gives a named one its inode-sealed name. Callers then write() or copyFrom(); commit()
 * syncs if needed, keeps the lock on a duplicate descriptor, links or renames into place and may
 * sync the folder. Every failure goes through fail(), which discards the temporary before
 * throwing, and the destructor discards anything not committed.
 */
#include "AtomicFile.h"

#include "EngineError.h"
#include "TemporaryName.h"
#include "WriteFailureReason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// Failure text of the form "<what>: <strerror>".
std::string reason(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

// The list or value an xattr call returns, grown until it fits; false with errno on failure.
template <typename F> bool fetch(std::vector<char>& out, F&& call)
{
    // The size probe and the real call can disagree when the list or value grows between them;
    // ERANGE retries with the new size, and after 8 tries the answer is false.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t got = call(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

bool sameFile(const std::string& path, int fd)
{
    struct stat named { };
    struct stat open { };
    // lstat, so a symbolic link at the name is compared as the link itself; true only when device
    // and inode both match the open file.
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path)
    : AtomicFile(path, Options {})
{
}

AtomicFile::AtomicFile(const std::string& path, const Options& options)
    : m_path(path)
    , m_options(options)
{
    if (path.empty())
        fail("no file name was given");
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "docs/" gives an empty base, "a/.." gives "..": both name folders.
    if (base.empty() || base == "." || base == "..")
        fail("the path names a folder, not a file");
    // "docs/a.docx" gives "docs/", a bare "a.docx" gives "", so a temporary name can be built by
    // appending to it.
    m_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

    struct stat existing { };
    // lstat here, so even a dangling link makes the name taken; the replacing case uses stat so
    // that a link's target supplies the attributes.
    if (m_options.createOnly) {
        if (::lstat(path.c_str(), &existing) == 0)
            fail(WriteFailureReason(EEXIST));
    } else {
        m_replaces = ::stat(path.c_str(), &existing) == 0;
        if (m_replaces && S_ISDIR(existing.st_mode))
            fail(WriteFailureReason(EISDIR));
        // No write bit at all counts as read-only even where faccessat would grant access, as it
        // does for root.
        if (m_replaces
            && ((existing.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
            fail("the file is read-only: there is no permission to write it");
    }

    TemporaryName::removeStale(m_folder);
    const bool inherits = m_options.attributesFrom >= 0 || m_replaces;
    // A temporary that will inherit attributes starts with mode 0 and has no permissions until
    // keepAttributes' fchmod; otherwise 0666 under the umask.
    if (m_options.namedTemporary || !openUnnamed(m_folder.empty() ? std::string(".") : m_folder))
        openNamed(inherits ? 0 : 0666);
    if (m_options.attributesFrom >= 0) {
        struct stat from { };
        if (::fstat(m_options.attributesFrom, &from) != 0)
            fail(reason("the original cannot be looked at", errno));
        keepAttributes(from);
    } else if (m_replaces) {
        keepAttributes(existing);
    }
    // Only a named temporary is renamed now; an unnamed one gets its name in link() during commit.
    if (!m_tempPath.empty())
        seal();
}

AtomicFile::~AtomicFile()
{
    if (!m_committed)
        discard();
}

bool AtomicFile::openUnnamed(const std::string& folder)
{
    // Naming it later goes through /proc; without it the file could never be committed.
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    if (!procMounted)
        return false;
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return false; // unsupported here, or failing: the named path reports why
    ::flock(m_fd, LOCK_EX); // held until closed: the file is ours while it has a temporary name
    return true;
}

void AtomicFile::openNamed(mode_t mode)
{
    // Up to 16 names are tried; only EEXIST moves on to another, any other error fails at once.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        // 0 in place of an inode: this name is not yet sealed to the file.
        const std::string name = TemporaryName::make(m_folder, 0);
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_tempPath = name;
            ::flock(m_fd, LOCK_EX);
            if (m_options.named)
                m_options.named(name);
        } else if (errno != EEXIST) {
            fail(WriteFailureReason(errno));
        }
    }
    if (m_fd < 0)
        fail("no temporary file could be created");
}

void AtomicFile::seal()
{
    struct stat mine { };
    if (::fstat(m_fd, &mine) != 0)
        fail(WriteFailureReason(errno));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = TemporaryName::make(m_folder, mine.st_ino);
        // RENAME_NOREPLACE keeps an existing file at that name; EINVAL means the flag is
        // unsupported here, and a plain rename is tried instead.
        if (::renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0
            || (errno == EINVAL && ::rename(m_tempPath.c_str(), name.c_str()) == 0)) {
            m_tempPath = name;
            if (m_options.named)
                m_options.named(name);
            return;
        }
        if (errno != EEXIST)
            fail(WriteFailureReason(errno));
    }
    fail("no temporary file could be created");
}

void AtomicFile::keepAttributes(const struct ::stat& from)
{
    struct stat mine { };
    if (::fstat(m_fd, &mine) != 0)
        fail(WriteFailureReason(errno));
    // fchown is called only when owner or group differ, so an ordinary user replacing its own file
    // needs no right to change owners.
    if ((mine.st_uid != from.st_uid || mine.st_gid != from.st_gid) && ::fchown(m_fd, from.st_uid, from.st_gid) != 0)
        fail(reason("its owner and group cannot be kept", errno));
    keepExtendedAttributes();
    // Masking with 07777 keeps permission, set-ID and sticky bits and drops the file-type bits.
    if (::fchmod(m_fd, from.st_mode & 07777) != 0)
        fail(reason("its permissions cannot be kept", errno));
}

void AtomicFile::keepExtendedAttributes()
{
    const int source = m_options.attributesFrom;
    // Names come from the attributesFrom descriptor, or else from the replaced file by path.
    const auto list = [&](char* buffer, std::size_t size) {
        return source >= 0 ? ::flistxattr(source, buffer, size) : ::listxattr(m_path.c_str(), buffer, size);
    };
    std::vector<char> names;
    if (!fetch(names, list)) {
        if (errno == ENOTSUP)
            return; // the file system keeps none
        fail(reason("its extended attributes cannot be read", errno));
    }
    // The list is NUL-separated: "user.a\0user.b\0" yields "user.a", then "user.b", each step
    // moving past a name and its NUL.
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.empty())
            continue;
        std::vector<char> value;
        std::vector<char> ours;
        if (!fetch(value, [&](char* buffer, std::size_t size) {
                return source >= 0 ? ::fgetxattr(source, name.c_str(), buffer, size)
                                   : ::getxattr(m_path.c_str(), name.c_str(), buffer, size);
            })) {
            if (errno == ENODATA)
                continue; // removed meanwhile
            fail(reason("its extended attribute " + name + " cannot be read", errno));
        }
        // If reading our own value fails, the two differ, or it is missing, the value is set.
        if (fetch(ours, [&](char* buffer, std::size_t size) { return ::fgetxattr(m_fd, name.c_str(), buffer, size); })
            && ours == value)
            continue; // given to every new file here already (a security label, an inherited ACL)
        // The test hook, when set, replaces fsetxattr.
        const auto set = m_options.setAttribute ? m_options.setAttribute : ::fsetxattr;
        if (set(m_fd, name.c_str(), value.data(), value.size(), 0) != 0)
            fail(reason("its extended attribute " + name + " cannot be kept", errno));
    }
}

void AtomicFile::link()
{
    struct stat mine { };
    if (::fstat(m_fd, &mine) != 0)
        fail(WriteFailureReason(errno));
    // The /proc link to our own descriptor is the only path to a file with no name;
    // AT_SYMLINK_FOLLOW makes linkat link the file it leads to.
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = TemporaryName::make(m_folder, mine.st_ino);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempPath = name;
            if (m_options.named)
                m_options.named(name);
            return;
        }
        if (errno != EEXIST)
            fail(WriteFailureReason(errno));
    }
    fail("no temporary file could be created");
}

void AtomicFile::placeNew()
{
    // An unnamed file is linked straight to the target; linkat fails with EEXIST rather than
    // replace anything.
    if (m_tempPath.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) != 0)
            fail(WriteFailureReason(errno));
        return;
    }
    if (::renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL)
            fail(WriteFailureReason(errno));
        // No such rename here: a hard link claims the name only if it is free.
        if (::link(m_tempPath.c_str(), m_path.c_str()) != 0) {
            struct stat taken { };
            // Only EPERM or EOPNOTSUPP, meaning the file system offers no hard links, lead on to
            // the last resort.
            if (errno != EPERM && errno != EOPNOTSUPP)
                fail(WriteFailureReason(errno));
            // Nor links: a rename after a last look is the nearest.
            if (::lstat(m_path.c_str(), &taken) == 0)
                fail(WriteFailureReason(EEXIST));
            if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
                fail(WriteFailureReason(errno));
        } else {
            ::unlink(m_tempPath.c_str());
        }
    }
    // Cleared so that discard() never unlinks the name the file now holds.
    m_tempPath.clear();
}

void AtomicFile::syncFolder()
{
    const int folder = ::open(m_folder.empty() ? "." : m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be synced at all (EINVAL) is one whose file system keeps no such promise.
    const int error = folder < 0 ? errno : (::fsync(folder) == 0 || errno == EINVAL ? 0 : errno);
    if (folder >= 0)
        ::close(folder);
    if (error == 0)
        return;
    // Not known to be on disk: not a file to rely on.
    if (sameFile(m_path, m_fd))
        ::unlink(m_path.c_str());
    fail(WriteFailureReason(error));
}

void AtomicFile::write(const char* data, std::size_t size)
{
    // Loops over short writes and retries on EINTR, so all of `size` is written or the save fails.
    while (size > 0) {
        const ssize_t put = ::write(m_fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail(WriteFailureReason(errno));
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void AtomicFile::copyFrom(int source, const std::string& what)
{
    // Copies in 64 KB blocks until read returns 0 at the source's end.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(reason(what + " cannot be read", errno));
        if (got == 0)
            return;
        write(buffer.data(), static_cast<std::size_t>(got));
    }
}

void AtomicFile::commit()
{
    // Data goes to disk before the rename, so a crash leaves the old file or the whole new one.
    if (syncsBeforeCommit() && ::fdatasync(m_fd) != 0)
        fail(WriteFailureReason(errno));
    // A second descriptor keeps the lock through the rename, so another save's clean-up never
    // takes the temporary for stale; closing the first still reports late write errors.
    const int lockHolder = ::dup(m_fd);
    const int closed = ::close(m_fd);
    const int closeError = errno;
    m_fd = lockHolder;
    // A failed close or dup fails the save; closeError is taken before dup's errno could hide it.
    if (closed != 0 || m_fd < 0)
        fail(WriteFailureReason(closed != 0 ? closeError : errno));
    if (m_options.createOnly) {
        placeNew();
    } else {
        // An unnamed file needs a name in the folder before rename can move it over the target.
        if (m_tempPath.empty())
            link();
        // rename replaces any file at the target in one step.
        if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
            fail(WriteFailureReason(errno));
        m_tempPath.clear();
    }
    if (m_options.durable)
        syncFolder();
    // Marked committed before the close, so the destructor will not discard it.
    m_committed = true;
    ::close(m_fd);
    m_fd = -1;
}

void AtomicFile::discard()
{
    // Only the file we made: the name may meanwhile lead elsewhere.
    if (!m_tempPath.empty() && m_fd >= 0 && sameFile(m_tempPath, m_fd))
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void AtomicFile::fail(const std::string& detail)
{
    // Discarded first, so the temporary is gone before the error reaches the caller.
    discard();
    throw EngineError::make(EngineError::Kind::WriteFailed, m_path, detail);
}

} // namespace engine
