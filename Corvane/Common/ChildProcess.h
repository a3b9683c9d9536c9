#pragma once
// A program the engine starts: hidden (no terminal input, no descriptor of the engine's passed
// on) and from an argument vector, so paths with blanks or quotation marks reach it whole.
// The process is held through a process descriptor, so it cannot be confused with another
// that later gets the same id; a process still running when the object goes is ended and
// reaped.
#include "Corvane/Common/UniqueFd.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path; no search, no shell) with these arguments and the engine's
    // environment, and with at most memoryLimit bytes of data (heap, stacks and other private
    // writable memory; an allocation beyond it fails in the program) when one is given. False
    // when there is no argument or the program cannot be started; a process started earlier by
    // this object is ended first.
    bool StartHidden(const std::vector<std::string>& argv, std::optional<std::uint64_t> memoryLimit = std::nullopt);

    bool IsStarted() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Becomes readable when the process has ended; -1 when none was started.
    int ExitDescriptor() const { return pidfd_.Get(); }

    // Waits up to `timeout` for the process to end. True when it has ended (and was reaped)
    // or none was started.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Waits for the process without limit. Its wait status (as waitpid gives it), or nothing
    // when no process was started.
    std::optional<int> Wait();
    // Ends the process at once and reaps it.
    void Kill();

private:
    void Reap();

    pid_t pid_ = -1;
    UniqueFd pidfd_;
    std::optional<int> status_;
};

} // namespace Corvane
