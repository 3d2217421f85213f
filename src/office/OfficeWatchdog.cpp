/*
 * Bounds each call into an office process with one watcher thread per watchdog. Call objects count
 * open calls under the shared mutex and wake the thread on each change. The thread sleeps while no
 * call is open, otherwise waits for the deadline, and kills the process if that deadline passes
 * with a call still open.
 */
#include "OfficeWatchdog.h"

#include "OfficeProcess.h"

namespace office {

OfficeWatchdog::OfficeWatchdog(std::shared_ptr<OfficeProcess> process, std::chrono::milliseconds limit)
    : m_process(std::move(process))
    , m_limit(limit)
    , m_thread([this] { watch(); })
{
}

OfficeWatchdog::~OfficeWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The flag is set under the lock and the thread notified before joining, so a thread blocked
    // in wait wakes, sees m_stopping and ends instead of sleeping forever.
    m_thread.join();
}

void OfficeWatchdog::setLimit(std::chrono::milliseconds limit)
{
    const std::lock_guard lock(m_mutex);
    m_limit = limit;
}

std::chrono::milliseconds OfficeWatchdog::limit() const
{
    const std::lock_guard lock(m_mutex);
    return m_limit;
}

bool OfficeWatchdog::fired() const
{
    const std::lock_guard lock(m_mutex);
    return m_fired;
}

bool OfficeWatchdog::processEnded() const
{
    return m_process->ended();
}

void OfficeWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // A wake-up from wait_until may be spurious or mean the call ended, so depth and clock are
        // checked again before anything is killed.
        if (m_depth == 0 || m_fired) {
            m_changed.wait(lock);
        } else if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_depth > 0
            && std::chrono::steady_clock::now() >= m_deadline && m_process->kill()) {
            m_fired = true;
        }
    }
}

OfficeWatchdog::Call::Call(OfficeWatchdog& watchdog)
    : m_watchdog(watchdog)
{
    {
        const std::lock_guard lock(m_watchdog.m_mutex);
        // Only the outermost call sets the deadline, so nested calls count against the outer
        // call's limit: with a 5 s limit, an inner call begun at 4 s gets 1 s.
        if (m_watchdog.m_depth++ > 0)
            return;
        // The limit is read here, so setLimit changes only calls that start afterwards.
        m_watchdog.m_deadline = std::chrono::steady_clock::now() + m_watchdog.m_limit;
    }
    m_watchdog.m_changed.notify_all();
}

OfficeWatchdog::Call::~Call()
{
    {
        const std::lock_guard lock(m_watchdog.m_mutex);
        --m_watchdog.m_depth;
    }
    m_watchdog.m_changed.notify_all();
}

} // namespace office
