#include "Corvane/Common/ChildProcess.h"

#include "Corvane/Common/ProcessDescriptor.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

extern char** environ;

namespace Corvane {

namespace {

// What a hidden tool starts with: no input from the engine's terminal and no output onto it
// (ffmpeg would print its banner for every video), no descriptor beyond the standard three,
// default signal handling and an empty signal mask whatever the engine's threads have set, and
// the memory limit, if any. This runs in the child of a threaded process between fork and exec,
// so it makes only system calls on what was prepared before the fork. When the tool cannot be
// started, the child writes errno to `report` (closed on exec) and ends.
[[noreturn]] void BecomeHidden(const char* path, char* const* argv, const rlimit* memoryLimit, int report)
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigset_t none;
    sigemptyset(&none);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && ::dup2(null, STDIN_FILENO) >= 0 && ::dup2(null, STDOUT_FILENO) >= 0 &&
        ::dup2(null, STDERR_FILENO) >= 0 && ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0 &&
        ::sigaction(SIGPIPE, &defaults, nullptr) == 0 &&
        (memoryLimit == nullptr || ::setrlimit(RLIMIT_DATA, memoryLimit) == 0) &&
        ::sigprocmask(SIG_SETMASK, &none, nullptr) == 0) {
        ::execve(path, argv, environ);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// Whether the child reached its exec: the report pipe closes without a word when it did.
bool ReachedExec(int report)
{
    int error = 0;
    ssize_t got = -1;
    do {
        got = ::read(report, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

} // namespace

ChildProcess::~ChildProcess()
{
    Kill();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::move(other.pidfd_)), status_(std::exchange(other.status_, {}))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        Kill();
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::move(other.pidfd_);
        status_ = std::exchange(other.status_, {});
    }
    return *this;
}

bool ChildProcess::StartHidden(const std::vector<std::string>& argv, std::optional<std::uint64_t> memoryLimit)
{
    Kill();
    pid_ = -1;
    status_.reset();
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const auto& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    rlimit limit{};
    if (memoryLimit) {
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(*memoryLimit);
    }

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const UniqueFd reportRead(report[0]);
    UniqueFd reportWrite(report[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        BecomeHidden(arguments[0], arguments.data(), memoryLimit ? &limit : nullptr, reportWrite.Get());
    }
    reportWrite.Reset();
    if (pid < 0) {
        return false;
    }
    pid_ = pid;
    // The child cannot have been reaped yet, so the id still names it.
    pidfd_.Reset(OpenProcessDescriptor(pid));
    if (!ReachedExec(reportRead.Get()) || !pidfd_.IsValid()) {
        ::kill(pid, SIGKILL);
        Reap();
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::WaitFor(std::chrono::milliseconds timeout)
{
    if (!IsStarted() || status_) {
        return true;
    }
    pollfd exit{pidfd_.Get(), POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&exit, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready > 0) {
            Reap();
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

std::optional<int> ChildProcess::Wait()
{
    if (!IsStarted()) {
        return std::nullopt;
    }
    Reap();
    return status_;
}

void ChildProcess::Kill()
{
    if (!IsStarted() || status_) {
        return;
    }
    SignalProcessDescriptor(pidfd_.Get(), SIGKILL);
    Reap();
}

void ChildProcess::Reap()
{
    if (status_) {
        return;
    }
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(pid_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // Reaped elsewhere (ECHILD): the process is gone all the same.
    status_ = reaped == pid_ ? status : -1;
    pidfd_.Reset();
}

} // namespace Corvane
