#include "OfficeWatchdog.h"

#include <fstream>
#include <signal.h>
#include <string>

namespace office {

OfficeWatchdog::OfficeWatchdog(pid_t pid, std::chrono::milliseconds limit)
    : m_pid(pid)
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
    pid_t pid;
    {
        const std::lock_guard lock(m_mutex);
        pid = m_pid;
    }
    if (pid <= 0)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

void OfficeWatchdog::retire()
{
    const std::lock_guard lock(m_mutex);
    m_pid = -1;
}

void OfficeWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_depth == 0 || m_fired) {
            m_changed.wait(lock);
        } else if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_depth > 0
            && std::chrono::steady_clock::now() >= m_deadline && m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            m_fired = true;
        }
    }
}

OfficeWatchdog::Call::Call(OfficeWatchdog& watchdog)
    : m_watchdog(watchdog)
{
    {
        const std::lock_guard lock(m_watchdog.m_mutex);
        if (m_watchdog.m_depth++ > 0)
            return;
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
