#include "RunInterruption.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void noteSignal(int number)
{
    g_signal = number;
}

void handle(int number, void (*handler)(int), bool once)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | (once ? SA_RESETHAND : 0);
    sigaction(number, &action, nullptr);
}
}

RunInterruption::RunInterruption()
{
    g_signal = 0;
    handle(SIGINT, noteSignal, true);
    handle(SIGTERM, noteSignal, true);
}

RunInterruption::~RunInterruption()
{
    handle(SIGINT, SIG_DFL, false);
    handle(SIGTERM, SIG_DFL, false);
}

bool RunInterruption::requested()
{
    return g_signal != 0;
}

int RunInterruption::signalNumber()
{
    return g_signal;
}
