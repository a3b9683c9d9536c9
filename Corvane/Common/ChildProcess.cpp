#include "Corvane/Common/ChildProcess.h"

#include "Corvane/Common/ProcessDescriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <utility>

extern char** environ;

namespace Corvane {

namespace {

// Owns the spawn settings for one start.
class SpawnSetup {
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup()
    {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // A hidden tool has no console: no input from the engine's terminal and no output onto it
    // (ffmpeg would print its banner for every video), no descriptor beyond the standard three,
    // default signal handling and an empty signal mask whatever the engine's threads have set.
    bool MakeHidden()
    {
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        return ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
               ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0 &&
               ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
               ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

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

bool ChildProcess::StartHidden(const std::vector<std::string>& argv)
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

    SpawnSetup setup;
    pid_t pid = -1;
    if (!setup.MakeHidden() ||
        ::posix_spawn(&pid, argv[0].c_str(), setup.Actions(), setup.Attributes(), arguments.data(), environ) != 0) {
        return false;
    }
    pid_ = pid;
    // The child cannot have been reaped yet, so the id still names it.
    pidfd_.Reset(OpenProcessDescriptor(pid));
    if (!pidfd_.IsValid()) {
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
