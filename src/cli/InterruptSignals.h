#pragma once

// SIGINT, SIGTERM and SIGHUP ask the run to stop after the document it is working on, so no save
// is cut short and our helpers are ended as on a normal finish; a second signal ends the program
// the usual way.
class InterruptSignals {
public:
    static void install();
    // The first signal received since install(), 0 when none was.
    static int received();
    // "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* name(int signal);
};
