/*
 * The child is started with posix_spawn, with the first argument as the program path and no search
 * of PATH. wait4 collects that one child's resource use, and the wall clock spans the spawn and
 * the wait.
 */
#include "ChildRun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace Bench {

namespace {

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

Measured RunChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        // The pointers stay valid while arguments lives; argv must end with the null pushed next.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    Measured measured;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        measured.ok = false;
        return measured;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measured.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // ru_maxrss is taken as kilobytes, so dividing by 1024 gives MiB.
    measured.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A child ended by a signal reports -1 and counts as failed.
    measured.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.ok = measured.exitCode == 0;
    return measured;
}

double OwnPeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace Bench
