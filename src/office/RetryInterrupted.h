#pragma once

#include <cerrno>

namespace office {

// A system call made again for as long as a signal handler cuts it short (-1 with EINTR): the
// handlers of the command line's interrupt signals do not ask for calls to be restarted.
template <typename Call> auto retryInterrupted(Call&& call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

} // namespace office
