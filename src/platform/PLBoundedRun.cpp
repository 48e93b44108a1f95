#include "platform/PLBoundedRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void limit(int resource, rlim_t value)
{
    rlimit bound { value, value };
    setrlimit(resource, &bound);
}

} // namespace

int runBounded(const std::function<int()>& work, const PLRunBounds& bounds)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (runBoundedLimitsMemory)
            limit(RLIMIT_DATA, rlim_t(bounds.bytes));
        // The processor time too, in case the parent is gone before it could kill.
        limit(RLIMIT_CPU, rlim_t(bounds.seconds) + 1);
        int status = 1;
        try {
            status = work();
        } catch (...) {
            // Out of memory under the bound, or anything else: no result.
            status = 1;
        }
        // Quickly, without the exit handlers of a process copied half-way; what it printed goes out first.
        std::fflush(nullptr);
        _exit(status);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(bounds.seconds);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
