#include "OfficeConnection.h"

#include "OfficeError.h"
#include "OfficeProcess.h"
#include "OfficeUno.h"
#include "OfficeWatchdog.h"
#include "UnoText.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

using namespace css;

namespace office {

namespace {

constexpr auto startLimit = std::chrono::seconds(90);

// The local UNO runtime that carries the bridge; one per program, from the office's own types.
// Never destroyed by the program's end: it is disposed on purpose (see Current) first.
uno::Reference<uno::XComponentContext>& localContextHeld()
{
    static auto* context = new uno::Reference<uno::XComponentContext>();
    return *context;
}

uno::Reference<uno::XComponentContext> localContext(const std::string& programFolder)
{
    auto& context = localContextHeld();
    if (!context.is()) {
        rtl::Bootstrap::set("URE_BOOTSTRAP", toOUString("vnd.sun.star.pathname:" + programFolder + "/fundamentalrc"));
        context = cppu::defaultBootstrap_InitialComponentContext();
    }
    return context;
}

// Ends the office and disposes the local runtime while the bridge's own library is still there:
// registered once the first connection has loaded it, so it runs before that library's static
// destruction (left to it, releasing into the bridge crashes and its threads corrupt the heap).
void endAtExit();

// Should the end come before that, the office is stopped and the references are left alone.
struct Current {
    std::unique_ptr<OfficeConnection> connection;
    ~Current() { OfficeConnection::endProcessOnly(connection.release()); }
};

std::unique_ptr<OfficeConnection>& current()
{
    static Current holder;
    return holder.connection;
}

void endAtExit()
{
    current().reset();
    try {
        if (const uno::Reference<lang::XComponent> local { localContextHeld(), uno::UNO_QUERY }; local.is())
            local->dispose();
    } catch (...) {
    }
}

// The bridge writes to LibreOffice's pipe without asking the system to spare us the signal: a
// LibreOffice that dies between two calls would end this process unreported. With a handler
// that does nothing the write fails instead, and the call reports the dead LibreOffice. A handler
// (unlike an ignored signal) is not passed on to the programs we start.
void surviveBrokenPipes()
{
    static const bool installed = [] {
        struct sigaction current { };
        if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            return false; // someone decided already
        struct sigaction action { };
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        return ::sigaction(SIGPIPE, &action, nullptr) == 0;
    }();
    (void)installed;
}

} // namespace

OfficeConnection::OfficeConnection(const std::string& programFolder)
    : m_process(std::make_shared<OfficeProcess>(programFolder))
    , m_uno(std::make_unique<Uno>())
    , m_watchdog(std::make_shared<OfficeWatchdog>(m_process, defaultCallLimit))
{
    static unsigned generations = 0;
    m_generation = ++generations;
    surviveBrokenPipes();
    try {
        const auto resolver = bridge::UnoUrlResolver::create(localContext(programFolder));
        const rtl::OUString url
            = toOUString("uno:pipe,name=" + m_process->pipeName() + ";urp;StarOffice.ComponentContext");
        const auto deadline = std::chrono::steady_clock::now() + startLimit;
        while (!m_uno->context.is()) {
            try {
                m_uno->context.set(resolver->resolve(url), uno::UNO_QUERY_THROW);
            } catch (const connection::NoConnectException&) {
                if (!m_process->running())
                    throw OfficeError(OfficeError::Kind::Unavailable, "LibreOffice ended while it was starting.");
                if (std::chrono::steady_clock::now() > deadline)
                    throw OfficeError(OfficeError::Kind::Unavailable, "LibreOffice did not answer within 90 seconds.");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        // Its pipes stand by now; noted at once, they go with the profile even if we are killed.
        m_process->keepSockets();
        m_uno->desktop = frame::Desktop::create(m_uno->context);
    } catch (const uno::Exception& e) {
        m_uno = std::make_unique<Uno>();
        m_process->end();
        throw OfficeError(
            OfficeError::Kind::Unavailable, "LibreOffice could not be reached: " + fromOUString(e.Message) + ".");
    } catch (...) {
        m_uno = std::make_unique<Uno>();
        m_process->end();
        throw;
    }
}

OfficeConnection::~OfficeConnection()
{
    // Released while the office still answers; then the office goes.
    m_uno.reset();
    m_process->end();
}

bool OfficeConnection::alive()
{
    return !m_lost && m_process->running();
}

std::string OfficeConnection::scratchFolder() const
{
    return m_process->scratchFolder();
}

OfficeConnection& OfficeConnection::shared(const std::string& programFolder, std::chrono::milliseconds callLimit)
{
    auto& connection = current();
    // A process that aborts can outlive its bridge for a while, so both count.
    if (connection && (connection->m_lost || !connection->m_process->running()))
        connection.reset();
    if (!connection) {
        connection.reset(new OfficeConnection(programFolder));
        static const int registered = std::atexit(endAtExit);
        (void)registered;
    }
    connection->m_watchdog->setLimit(callLimit);
    return *connection;
}

std::optional<pid_t> OfficeConnection::runningPid()
{
    auto& connection = current();
    if (connection && connection->m_process->running())
        return connection->m_process->pid();
    return std::nullopt;
}

void OfficeConnection::endProcessOnly(OfficeConnection* connection)
{
    static OfficeConnection* kept = nullptr; // still reachable, not leaked, for leak checkers
    kept = connection;
    if (kept)
        kept->m_process->end();
}

void OfficeConnection::lost(unsigned generation)
{
    auto& connection = current();
    if (connection && connection->m_generation == generation)
        connection->m_lost = true;
}

void OfficeConnection::endShared()
{
    current().reset();
}

} // namespace office
