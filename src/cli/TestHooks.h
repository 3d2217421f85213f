#pragma once

#include <QString>

// Test hooks: points where a test can hold the program, so that what it does to a running
// program (a signal, another run beside it) happens at a known document instead of racing it.
// Each is inert unless its environment variable is set; nothing a user runs sets them.
class TestHooks {
public:
    // CLERESTINE_TEST_HOLD="<n>:<file>": before its n-th document this process (the run, or each
    // worker) appends "<process id> <document>\n" to <file> and waits until SIGUSR1 lets it go
    // on or an interrupt signal arrives; either way it then works on that document as usual.
    static void holdBeforeDocument(const QString& document);
};
