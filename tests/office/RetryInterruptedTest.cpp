// A wait cut short by a signal handler that does not restart calls (as the command line's do
// not) is waited again: the child it waits for is reaped, not left behind.
#include "RetryInterrupted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_interruptions { 0 };

// Whether thread `tid` of this process is blocked in wait4, as the system shows it.
bool waiting(pid_t tid)
{
    std::ifstream syscall("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return static_cast<bool>(syscall >> number) && number == SYS_wait4;
}

TEST(RetryInterrupted, AWaitCutShortBySignalStillReapsTheChild)
{
    if (!std::ifstream("/proc/self/syscall"))
        GTEST_SKIP() << "the system does not show which call a thread is blocked in";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // runs until the test closes the pipe
        char byte;
        ::close(fds[1]);
        (void)!::read(fds[0], &byte, 1);
        ::_exit(3);
    }
    ::close(fds[0]);
    struct sigaction action {
    }, previous {};
    action.sa_handler = [](int) { ++g_interruptions; };
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    g_interruptions = 0;

    const pid_t waiter = static_cast<pid_t>(::syscall(SYS_gettid));
    const pthread_t waiterThread = ::pthread_self();
    std::atomic<bool> returned { false };
    std::thread signaller([&] {
        while (!waiting(waiter))
            std::this_thread::yield();
        ::pthread_kill(waiterThread, SIGUSR1);
        // Once the handler ran, the waiter is waiting again or has given up.
        while (g_interruptions == 0 || (!returned && !waiting(waiter)))
            std::this_thread::yield();
        ::close(fds[1]);
    });
    int status = 0;
    const pid_t reaped = office::retryInterrupted([&] { return ::waitpid(child, &status, 0); });
    returned = true;
    signaller.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    if (reaped != child)
        ::waitpid(child, nullptr, 0);

    EXPECT_EQ(g_interruptions, 1);
    EXPECT_EQ(reaped, child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

} // namespace
