/*
 * Lowers the process's soft file-size limit and ignores SIGXFSZ, saving both settings for the
 * destructor to restore.
 */
#include "FileSizeLimit.h"

#include <stdexcept>

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_oldAction);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // Only the soft limit changes. On failure, the signal action is restored before the throw.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
        throw std::runtime_error("cannot limit the file size");
    }
}

// The limit is restored before the signal action, so SIGXFSZ returns to its old action only once
// the limit is lifted.
FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
}
