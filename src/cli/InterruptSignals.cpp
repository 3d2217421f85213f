/*
 * Keeps the first of SIGINT, SIGTERM or SIGHUP in a flag the run polls; a second one restores the
 * default action and raises it again.
 */
#include "InterruptSignals.h"

#include <csignal>
#include <initializer_list>

namespace {
// Zero means no signal since install().
volatile std::sig_atomic_t g_received = 0;

void onSignal(int signal)
{
    if (g_received != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_received = signal;
}
}

void InterruptSignals::install()
{
    // Each install() forgets any earlier signal.
    g_received = 0;
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

int InterruptSignals::received()
{
    return g_received;
}

const char* InterruptSignals::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}
