/*
 * Builds, recognises and clears away the temporary file names used by atomic saves. make draws a
 * tag from the clock, the process id and a counter, then appends a seal mixed from that tag and
 * the file's inode. seals recomputes that mix to prove that a name belongs to a given inode.
 * removeStale scans a folder once per process and removes a name only if it still seals the same
 * regular file and no writer holds that file's exclusive flock.
 */
#include "TemporaryName.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::string_view prefix = ".clerestine-";
constexpr std::string_view suffix = ".tmp";
constexpr std::size_t digits = 8;
// Fixed name size: 12 + 8 + 1 + 8 + 4 = 33 characters.
constexpr std::size_t length = prefix.size() + digits + 1 + digits + suffix.size();

bool isHex(char c)
{
    // Lowercase only, matching the %08x output of hex.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// A fixed mix (not std::hash, which may differ between builds): a leftover stays provable.
unsigned seal(unsigned tag, ino_t inode)
{
    // The tag goes in the high half and the inode below, then a fixed shift-multiply mix runs; its
    // low 32 bits are the seal.
    unsigned long long x = (static_cast<unsigned long long>(inode) ^ (static_cast<unsigned long long>(tag) << 32))
        + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<unsigned>((x ^ (x >> 31)) & 0xFFFFFFFFull);
}

std::string hex(unsigned value)
{
    char text[digits + 1];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

void removeIfStale(int dirFd, const std::string& name)
{
    struct stat named { };
    // Looks at the name itself without following a symlink, and goes on only for a regular file
    // whose name seals its inode.
    if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
        || !TemporaryName::seals(name, named.st_ino))
        return;
    // O_NOFOLLOW and O_NONBLOCK keep the open from following a link, or from waiting, should the
    // name have been replaced since the check.
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held { };
    struct stat now { };
    // Unlinks only if the open file is the one checked, and no writer holds its lock (LOCK_NB
    // fails at once if one does). The name must also still refer to that same file after the lock
    // is taken.
    if (::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
        && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
        ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
}

} // namespace

std::string TemporaryName::make(const std::string& folder, ino_t inode)
{
    // Unique enough with exclusive creation and retrying; std::random_device costs more than the whole save.
    static std::atomic<unsigned> counter { 0 };
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long mixed
        = (seed ^ (static_cast<unsigned long long>(::getpid()) << 20)) * 0x9E3779B97F4A7C15ull + counter++;
    const auto tag = static_cast<unsigned>((mixed >> 24) & 0xFFFFFFFFull);
    // Inode 0 gets the complement of its seal, and seals refuses inode 0 outright, so such a name
    // proves no file.
    return folder + std::string(prefix) + hex(tag) + "-" + hex(inode == 0 ? ~seal(tag, 0) : seal(tag, inode))
        + std::string(suffix);
}

bool TemporaryName::isOurs(const std::string& name)
{
    if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 || name[prefix.size() + digits] != '-')
        return false;
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
        if (i != prefix.size() + digits && !isHex(name[i]))
            return false;
    return true;
}

bool TemporaryName::seals(const std::string& name, ino_t inode)
{
    if (!isOurs(name) || inode == 0)
        return false;
    // isOurs has already checked for eight hex digits here, so the conversion cannot fail.
    const unsigned tag = static_cast<unsigned>(std::stoul(name.substr(prefix.size(), digits), nullptr, 16));
    return name.compare(prefix.size() + digits + 1, digits, hex(seal(tag, inode))) == 0;
}

void TemporaryName::removeStale(const std::string& folder)
{
    static std::mutex mutex;
    static std::set<std::tuple<std::string, dev_t, ino_t>> done; // a folder removed and made anew is new
    const std::string where = folder.empty() ? std::string(".") : folder;
    // One look tells a folder already cleaned; only a new one is opened and read.
    struct stat st { };
    if (::stat(where.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Inserting under the lock claims the folder, so a second call, even from another thread,
        // returns here.
        if (!done.insert({ where, st.st_dev, st.st_ino }).second)
            return;
    }
    const int dirFd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        const std::lock_guard<std::mutex> lock(mutex);
        done.erase({ where, st.st_dev, st.st_ino }); // tried again next time
        return;
    }
    // The directory stream gets a duplicate descriptor, since closedir closes its own; dirFd stays
    // open for the openat and fstatat calls in removeIfStale.
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (dir) {
        while (const dirent* entry = ::readdir(dir))
            if (isOurs(entry->d_name))
                removeIfStale(dirFd, entry->d_name);
        ::closedir(dir);
    }
    ::close(dirFd);
}

} // namespace engine
