#pragma once

#include <functional>

// What must still happen when the program ends at once (a child process of ours to stop):
// the only work done on the way out, since settings are stored as they change.
class ShutdownHooks {
public:
    static int add(std::function<void()> hook);
    static void remove(int id);
    static void runAll();
};
