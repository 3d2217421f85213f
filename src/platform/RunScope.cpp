/*
 * Counts the scopes alive across the process. The outermost scope to open draws a fresh run
 * number, and the last one to close resets it to 0.
 */
#include "RunScope.h"

#include <atomic>

namespace {
std::atomic<int> g_depth { 0 };
std::atomic<unsigned> g_run { 0 };
std::atomic<unsigned> g_last { 0 };
}

RunScope::RunScope()
{
    if (g_depth.fetch_add(1) == 0)
        g_run = ++g_last;
}

RunScope::~RunScope()
{
    if (g_depth.fetch_sub(1) == 1)
        g_run = 0;
}

unsigned RunScope::current()
{
    return g_run;
}
