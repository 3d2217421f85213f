#pragma once

// Ctrl-C and SIGTERM during a run: the first one is noted, and the run ends after the document
// it is working on, its record kept; a second one ends the program at once, as usual.
class RunInterruption {
public:
    RunInterruption(); // catches the signals from now on
    ~RunInterruption(); // gives them back their usual handling

    RunInterruption(const RunInterruption&) = delete;
    RunInterruption& operator=(const RunInterruption&) = delete;

    static bool requested();
    static int signalNumber(); // the signal that asked, 0 when none did
};
