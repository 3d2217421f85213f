#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace office {

// Bounds each call into one LibreOffice process: when a call runs longer than the limit, the
// process is killed under it, so the call comes back (as from a LibreOffice that died) instead
// of holding the run. Calls are watched one at a time; a call inside a watched call is part of it.
class OfficeWatchdog {
public:
    OfficeWatchdog(pid_t pid, std::chrono::milliseconds limit);
    ~OfficeWatchdog();
    OfficeWatchdog(const OfficeWatchdog&) = delete;
    OfficeWatchdog& operator=(const OfficeWatchdog&) = delete;

    void setLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds limit() const;
    // Whether the limit ended the process.
    bool fired() const;
    // Whether the watched process has ended (or is only waiting to be reaped).
    bool processEnded() const;
    // The process is gone by other means: nothing is killed from now on.
    void retire();

    // Watches the calls made during its life.
    class Call {
    public:
        explicit Call(OfficeWatchdog& watchdog);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        OfficeWatchdog& m_watchdog;
    };

private:
    void watch();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    pid_t m_pid;
    std::chrono::milliseconds m_limit;
    int m_depth = 0;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_fired = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace office
