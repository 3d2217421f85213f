#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace office {

class OfficeProcess;

// Bounds each call into one LibreOffice process: when a call runs longer than the limit, the
// process is killed under it, so the call comes back (as from a LibreOffice that died) instead
// of holding the run. Calls are watched one at a time; a call inside a watched call is part of it.
// The process, once ended, is killed no more.
class OfficeWatchdog {
public:
    OfficeWatchdog(std::shared_ptr<OfficeProcess> process, std::chrono::milliseconds limit);
    ~OfficeWatchdog();
    OfficeWatchdog(const OfficeWatchdog&) = delete;
    OfficeWatchdog& operator=(const OfficeWatchdog&) = delete;

    void setLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds limit() const;
    // Whether the limit ended the process.
    bool fired() const;
    // Whether the watched process has ended (or is only waiting to be reaped).
    bool processEnded() const;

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
    const std::shared_ptr<OfficeProcess> m_process;
    std::chrono::milliseconds m_limit;
    int m_depth = 0;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_fired = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace office
