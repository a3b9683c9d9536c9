#pragma once
// Whether the test's process has any child process left: one still running, or one that ended
// and was never reaped. Code that ends the tools it started and reaps them leaves none behind.
#include <sys/wait.h>

inline bool HasChildProcess()
{
    siginfo_t info{};
    // WNOWAIT leaves an ended child to whoever waits for it; with no child at all the call fails.
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}
