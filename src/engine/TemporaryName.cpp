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

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// A writer between creating its named temporary and locking it holds an empty, fresh file.
bool justCreated(const struct stat& st)
{
    return st.st_size == 0
        && std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime)
        < std::chrono::minutes(1);
}

void removeIfStale(int dirFd, const std::string& name)
{
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held { };
    struct stat now { };
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && !justCreated(held) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev
        && now.st_ino == held.st_ino)
        ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
}

} // namespace

std::string TemporaryName::make(const std::string& folder)
{
    // Unique enough with O_EXCL retrying; std::random_device costs more than the whole save.
    static std::atomic<unsigned> counter { 0 };
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long mixed
        = (seed ^ (static_cast<unsigned long long>(::getpid()) << 20)) * 0x9E3779B97F4A7C15ull + counter++;
    char tag[digits + 1];
    std::snprintf(tag, sizeof tag, "%08llx", (mixed >> 24) & 0xFFFFFFFFull);
    return folder + std::string(prefix) + tag + std::string(suffix);
}

bool TemporaryName::isOurs(const std::string& name)
{
    if (name.size() != prefix.size() + digits + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + digits; ++i)
        if (!isHex(name[i]))
            return false;
    return true;
}

void TemporaryName::removeStale(const std::string& folder)
{
    static std::mutex mutex;
    static std::set<std::tuple<std::string, dev_t, ino_t>> done; // a folder removed and made anew is new
    const std::string where = folder.empty() ? std::string(".") : folder;
    const int dirFd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    struct stat st { };
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (::fstat(dirFd, &st) != 0 || !done.insert({ where, st.st_dev, st.st_ino }).second) {
            ::close(dirFd);
            return;
        }
    }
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
