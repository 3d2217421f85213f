#include "OfficeProcess.h"

#include "OfficeError.h"
#include "RetryInterrupted.h"

#include <rtl/digest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace office {

namespace {

void pause(long milliseconds)
{
    timespec wait { milliseconds / 1000, (milliseconds % 1000) * 1000000 };
    retryInterrupted([&] { return ::nanosleep(&wait, &wait); });
}

} // namespace

OfficeProcess::OfficeProcess(const std::string& programFolder)
{
    static std::atomic<unsigned> counter { 0 };
    m_pipeName = "clerestine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
        + profileFolder().substr(profileFolder().size() - 6);

    writeSettings();
    // Its temporary files, and the results it writes for us, stay inside the profile: removing
    // the profile leaves nothing of it behind, however it ended.
    std::error_code error;
    std::filesystem::create_directories(temporaryFolder(), error);
    std::filesystem::create_directories(scratchFolder(), error);
    m_binary = programFolder + "/soffice.bin";
    m_profile.keepSockets(socketsItMakes());
    spawn();
}

// No lock files beside the user's documents: a LibreOffice of ours that dies would leave them
// behind, and the next load would refuse the document as open elsewhere.
void OfficeProcess::writeSettings()
{
    std::error_code error;
    std::filesystem::create_directories(profileFolder() + "/user", error);
    std::ofstream out(profileFolder() + "/user/registrymodifications.xcu");
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentOOoLockFile" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentSystemFileLocking" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";
}

void OfficeProcess::spawn()
{
    std::vector<std::string> arguments {
        m_binary,
        "--headless",
        "--invisible",
        "--nologo",
        "--nodefault",
        "--norestore",
        "--nolockcheck",
        "--accept=pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext",
        "-env:UserInstallation=" + userInstallation(),
    };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "TMPDIR=", 7) != 0)
            variables.emplace_back(*variable);
    variables.push_back("TMPDIR=" + temporaryFolder());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Out of the terminal's process group: Ctrl-C asks our run to stop after the document
        // at hand, which still needs this LibreOffice to finish it.
        ::setpgid(0, 0);
        if (::getppid() != parent)
            ::_exit(127);
        // Its own crash reports are not for our user; what failed is told by document.
        if (const int null = ::open("/dev/null", O_RDWR); null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0) {
        const int error = errno;
        m_profile.remove();
        throw OfficeError(OfficeError::Kind::Unavailable,
            "LibreOffice could not be started (" + std::string(std::strerror(error)) + ").");
    }
    m_pid = child;
}

OfficeProcess::~OfficeProcess()
{
    end();
}

std::vector<std::string> OfficeProcess::socketsItMakes() const
{
    // LibreOffice keeps its pipes in /tmp whatever TMPDIR says; the single-instance one is named
    // by the MD5 of the profile's address in UTF-16, each byte in hexadecimal without a leading
    // zero. An address beyond ASCII it may spell another
    // way: that socket is then noted once it exists.
    const std::string folder = "/tmp/OSL_PIPE_" + std::to_string(::geteuid()) + "_";
    std::vector<std::string> sockets { folder + m_pipeName };
    const std::string address = userInstallation();
    if (std::any_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return sockets;
    std::string utf16;
    for (const char c : address) {
        utf16 += c;
        utf16 += '\0';
    }
    sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5] {};
    std::string hex;
    if (rtl_digest_MD5(utf16.data(), static_cast<sal_uInt32>(utf16.size()), digest, sizeof digest) == rtl_Digest_E_None)
        for (const sal_uInt8 byte : digest) {
            constexpr char digits[] = "0123456789abcdef";
            if (byte >= 16)
                hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
    if (!hex.empty())
        sockets.push_back(folder + "SingleOfficeIPC_" + hex);
    return sockets;
}

std::string OfficeProcess::userInstallation() const
{
    return "file://" + profileFolder();
}

std::string OfficeProcess::temporaryFolder() const
{
    return profileFolder() + "/tmp";
}

std::string OfficeProcess::scratchFolder() const
{
    return profileFolder() + "/scratch";
}

bool OfficeProcess::running()
{
    const std::lock_guard lock(m_mutex);
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    m_pid = -1;
    // soffice.bin ends with 81 after making a new profile, expecting to be started again.
    constexpr int restartRequested = 81;
    if (WIFEXITED(status) && WEXITSTATUS(status) == restartRequested && m_restarts++ < 3) {
        spawn();
        return true;
    }
    return false;
}

void OfficeProcess::keepSockets()
{
    const std::lock_guard lock(m_mutex);
    if (m_pid > 0)
        m_profile.keepSocketsOf(m_pid);
}

bool OfficeProcess::kill()
{
    const std::lock_guard lock(m_mutex);
    return m_pid > 0 && ::kill(m_pid, SIGKILL) == 0;
}

bool OfficeProcess::ended() const
{
    const std::lock_guard lock(m_mutex);
    siginfo_t exited {};
    // Looked at, not reaped: running() reaps it, and starts it again where it asks for that.
    return m_pid <= 0 || ::waitid(P_PID, static_cast<id_t>(m_pid), &exited, WEXITED | WNOHANG | WNOWAIT) != 0
        || exited.si_pid != 0;
}

void OfficeProcess::end()
{
    const std::lock_guard lock(m_mutex);
    if (m_pid > 0) {
        // Those it made since it answered, too: stopped, it leaves them all behind.
        m_profile.keepSocketsOf(m_pid);
        ::kill(m_pid, SIGTERM);
        bool gone = false;
        for (int i = 0; i < 40 && !(gone = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid); ++i)
            pause(25);
        if (!gone) {
            ::kill(m_pid, SIGKILL);
            retryInterrupted([&] { return ::waitpid(m_pid, nullptr, 0); });
        }
        m_pid = -1;
    }
    m_profile.remove();
}

} // namespace office
