#pragma once

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

// While alive, this process cannot grow any file beyond `bytes`: writes past it fail with EFBIG
// (SIGXFSZ is ignored meanwhile), a real device failure for code without a seam to inject one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    struct sigaction m_oldAction { };
};
