#pragma once

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace office {

class OfficeProcess;

// The program's one LibreOffice: started on first use, connected over its pipe, and serving
// every later document of the run. If it dies or stops answering, the next use starts a new one.
class OfficeConnection {
public:
    struct Uno;   // the UNO references; only the office engine's sources see them

    // The live connection, starting LibreOffice from programFolder if needed. Throws OfficeError.
    static OfficeConnection& shared(const std::string& programFolder);
    // The process id of our LibreOffice while one runs.
    static std::optional<pid_t> runningPid();
    // Ends our LibreOffice, if any, and removes its profile. Safe to call at any time, repeatedly.
    static void endShared();
    // Tells that the connection of that generation broke (a call came back disposed): the next
    // shared() ends that process, whatever state it is in, and starts another.
    static void lost(unsigned generation);

    unsigned generation() const { return m_generation; }

    ~OfficeConnection();
    // For the end of the program: stops the process, leaves the connection object to the OS.
    static void endProcessOnly(OfficeConnection* connection);
    Uno& uno() { return *m_uno; }

private:
    explicit OfficeConnection(const std::string& programFolder);

    std::unique_ptr<OfficeProcess> m_process;
    std::unique_ptr<Uno> m_uno;
    unsigned m_generation;
    bool m_lost = false;
};

} // namespace office
