/*
 * Creates a uniquely named profile folder under TMPDIR (or /tmp), holds an exclusive flock on it
 * while the object lives, and keeps a mark file inside that names the folder's inode and the
 * sockets to delete with it. Before the first profile in a temporary root is made, removeStale
 * sweeps that root for same-prefix folders whose lock is free and whose mark matches, removing
 * their listed sockets and then the folder. Sockets are found by matching a process's socket
 * descriptors against /proc/net/unix, and each new socket rewrites the mark. remove() deletes
 * sockets, folder and descriptor, and can run more than once.
 */
#include "OfficeProfile.h"

#include "OfficeError.h"
#include "RetryInterrupted.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office {

namespace {

constexpr std::string_view prefix = "clerestine-office-";
constexpr const char* markName = "clerestine-profile";

std::string temporaryRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? tmp : "/tmp";
}

std::string markLine(ino_t inode)
{
    // The mark's first line ties it to one folder's inode, so a mark found in any other folder
    // does not match.
    return "clerestine office profile " + std::to_string(inode);
}

// The paths of the sockets of the file system that process `pid` has bound.
std::vector<std::string> boundSockets(pid_t pid)
{
    std::set<std::string> inodes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* dir = ::opendir(fds.c_str())) {
        char target[64];
        while (const dirent* entry = ::readdir(dir)) {
            const ssize_t size = ::readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
            if (size <= 0)
                continue;
            const std::string link(target, static_cast<std::size_t>(size));
            // For "socket:[4711]" (13 characters), substr(8, 4) keeps "4711".
            if (link.rfind("socket:[", 0) == 0 && link.back() == ']')
                inodes.insert(link.substr(8, link.size() - 9));
        }
        ::closedir(dir);
    }
    // Num RefCount Protocol Flags Type St Inode [Path]
    std::vector<std::string> paths;
    std::ifstream table("/proc/net/unix");
    std::string line;
    // Skips the header row.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string skip, inode, path;
        // Skips six columns so the seventh is the inode and the eighth the path; unnamed and
        // abstract sockets have no path starting with '/' and are left out.
        for (int i = 0; i < 6; ++i)
            fields >> skip;
        fields >> inode >> path;
        if (!path.empty() && path.front() == '/' && inodes.count(inode))
            paths.push_back(path);
    }
    return paths;
}

// A socket of ours: we made it, and it is still just that.
void removeSocket(const std::string& path)
{
    struct stat st { };
    // lstat does not follow links, so only an actual socket owned by the effective user is
    // unlinked.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(path.c_str());
}

void removeIfStale(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    struct stat st { };
    // Only a real directory owned by us is looked at; a symlink fails S_ISDIR under lstat.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held { };
    std::vector<std::string> sockets;
    bool ours = false;
    // The opened descriptor must be the directory lstat saw, and the non-blocking lock fails while
    // a living profile holds its own, so a profile in use is skipped.
    if (::fstat(fd, &held) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const int markFd = ::openat(fd, markName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (markFd >= 0) {
            std::string text(64 * 1024, '\0');
            const ssize_t got = ::read(markFd, text.data(), text.size());
            ::close(markFd);
            std::istringstream lines(text.substr(0, got > 0 ? static_cast<std::size_t>(got) : 0));
            std::string line;
            // The folder counts as ours only when the first line names its own inode; the other
            // non-empty lines are socket paths.
            ours = std::getline(lines, line) && line == markLine(held.st_ino);
            while (ours && std::getline(lines, line))
                if (!line.empty())
                    sockets.push_back(line);
        }
    }
    // Sockets go first because they live outside the folder; the lock is released by the close
    // below, after removal.
    if (ours) {
        for (const std::string& socket : sockets)
            removeSocket(socket);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ::close(fd);
}

} // namespace

OfficeProfile::OfficeProfile()
{
    removeStale();
    // mkdtemp replaces the six X's, which is why removeStale takes names exactly six characters
    // longer than the prefix.
    std::string pattern = temporaryRoot() + "/" + std::string(prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw OfficeError(OfficeError::Kind::Unavailable,
            "LibreOffice could not be started: no profile folder could be made (" + std::string(std::strerror(errno))
                + ").");
    m_path = pattern;
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st { };
    // Locked before it is marked: a clean-up that finds the mark finds the lock too, while we live.
    if (m_fd < 0 || retryInterrupted([&] { return ::flock(m_fd, LOCK_EX); }) != 0 || ::fstat(m_fd, &st) != 0) {
        // errno is saved first because remove() makes system calls that can change it.
        const int error = errno;
        // A constructor that throws gets no destructor call, so the half-made folder is removed
        // here.
        remove();
        throw OfficeError(OfficeError::Kind::Unavailable,
            "LibreOffice could not be started: its profile folder cannot be used (" + std::string(std::strerror(error))
                + ").");
    }
    // This inode is what the mark records and what a later sweep compares against.
    m_inode = st.st_ino;
    writeMark();
}

OfficeProfile::~OfficeProfile()
{
    remove();
}

void OfficeProfile::keepSocketsOf(pid_t pid)
{
    keepSockets(boundSockets(pid));
}

void OfficeProfile::keepSockets(const std::vector<std::string>& paths)
{
    // Paths already kept are skipped, and the mark is rewritten only when something new was added.
    bool added = false;
    for (const std::string& socket : paths)
        if (std::find(m_sockets.begin(), m_sockets.end(), socket) == m_sockets.end()) {
            m_sockets.push_back(socket);
            added = true;
        }
    if (added)
        writeMark();
}

void OfficeProfile::writeMark()
{
    // Whole or not at all: a mark cut short would keep a dead profile from ever being removed.
    const std::string mark = m_path + "/" + markName;
    // Written beside the mark and renamed over it, so a sweep reading meanwhile sees the previous
    // list.
    const std::string next = mark + ".new";
    {
        std::ofstream out(next, std::ios::trunc);
        out << markLine(m_inode) << '\n';
        for (const std::string& socket : m_sockets)
            out << socket << '\n';
    }
    ::rename(next.c_str(), mark.c_str());
}

void OfficeProfile::remove()
{
    for (const std::string& socket : m_sockets)
        removeSocket(socket);
    m_sockets.clear();
    // An empty path means the folder is already gone.
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        m_path.clear();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void OfficeProfile::removeStale()
{
    const std::string folder = temporaryRoot();
    // Shared by every profile in the process: each temporary root is swept at most once, under a
    // lock so constructors on several threads do not sweep together.
    static std::mutex mutex;
    static std::set<std::string> cleaned; // a dead run's leftovers do not come back
    const std::lock_guard<std::mutex> lock(mutex);
    if (!cleaned.insert(folder).second)
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Names are gathered first and handled after closedir, so nothing is removed from the
        // folder while it is being read.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            candidates.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : candidates)
        removeIfStale(folder, name);
}

} // namespace office
