#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace office {

class OfficeProcess;
class OfficeWatchdog;

// The program's one LibreOffice: started on first use, connected over its pipe, and serving
// every later document of the run. If it dies or stops answering, the next use starts a new one.
class OfficeConnection {
public:
    struct Uno; // the UNO references; only the office engine's sources see them

    // How long one call (an open, a save, an edit) may take before LibreOffice is stopped and the
    // document fails; the next document gets a fresh LibreOffice.
    static constexpr std::chrono::milliseconds defaultCallLimit { std::chrono::minutes(3) };

    // The live connection, starting LibreOffice from programFolder if needed, its calls bounded
    // by callLimit from now on. Throws OfficeError.
    static OfficeConnection& shared(
        const std::string& programFolder, std::chrono::milliseconds callLimit = defaultCallLimit);
    // The process id of our LibreOffice while one runs.
    static std::optional<pid_t> runningPid();
    // Ends our LibreOffice, if any, and removes its profile. Safe to call at any time, repeatedly.
    static void endShared();
    // Tells that the connection of that generation broke (a call came back disposed): the next
    // shared() ends that process, whatever state it is in, and starts another.
    static void lost(unsigned generation);

    unsigned generation() const { return m_generation; }
    // Whether the process still runs and its bridge was not lost.
    bool alive();
    // Bounds the calls made through this connection; shared with the documents it loaded.
    const std::shared_ptr<OfficeWatchdog>& watchdog() const { return m_watchdog; }
    // A folder of the process's own, removed with it, where it writes the results we copy out.
    std::string scratchFolder() const;

    ~OfficeConnection();
    // For the end of the program: stops the process, leaves the connection object to the OS.
    static void endProcessOnly(OfficeConnection* connection);
    Uno& uno() { return *m_uno; }

private:
    explicit OfficeConnection(const std::string& programFolder);

    std::shared_ptr<OfficeProcess> m_process; // with the watchdog, which stops it through it
    std::unique_ptr<Uno> m_uno;
    std::shared_ptr<OfficeWatchdog> m_watchdog;
    unsigned m_generation;
    bool m_lost = false;
};

} // namespace office
