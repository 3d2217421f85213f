#pragma once

#include "OfficeProfile.h"

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace office {

// One headless soffice.bin of ours: a private throw-away profile (OfficeProfile), listening on a
// pipe of its own name, started from an argument vector (no shell). It dies with us
// (parent-death signal) and end() stops it and removes its profile and its sockets; the
// destructor ends it too. Only this object signals and reaps the process, from any thread, so
// no signal of ours reaches another process that got its id once it was reaped.
class OfficeProcess {
public:
    // Throws OfficeError(Unavailable) if the process cannot be started.
    explicit OfficeProcess(const std::string& programFolder);
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    pid_t pid() const
    {
        const std::lock_guard lock(m_mutex);
        return m_pid;
    }
    const std::string& pipeName() const { return m_pipeName; }
    const std::string& profileFolder() const { return m_profile.path(); }
    // Inside the profile: the office's own temporary folder, and a folder for what it writes for us.
    std::string temporaryFolder() const;
    std::string scratchFolder() const;
    // Whether it runs; a first start that asks to be restarted (as a fresh profile does) is restarted.
    bool running();
    // The sockets it will make, as LibreOffice names them: its pipe for us and its single-instance
    // pipe, whose name comes from the profile's address.
    std::vector<std::string> socketsItMakes() const;
    // Notes the sockets it has made so far, to be removed with its profile however it ends.
    void keepSockets();
    // Stops the process (asks, then forces after a short wait) and removes the profile.
    void end();
    // Kills it at once; false when it was reaped already.
    bool kill();
    // Whether it has ended (or only waits to be reaped).
    bool ended() const;

private:
    void writeSettings();
    void spawn();
    std::string userInstallation() const;

    std::string m_binary;
    int m_restarts = 0;
    mutable std::mutex m_mutex; // over m_pid
    pid_t m_pid = -1;
    std::string m_pipeName;
    OfficeProfile m_profile;
};

} // namespace office
