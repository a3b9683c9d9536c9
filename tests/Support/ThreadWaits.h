#pragma once
// Acting at the moment a thread has begun to wait (asleep in the kernel: in a poll, on a lock, in
// a join), as /proc tells it, instead of after a guessed time that a busy machine may outlast.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

// True when the thread of this process is asleep in the kernel, or no longer runs at all.
inline bool IsAsleepOrGone(const std::string& statPath)
{
    // Read without allocating: an allocation could itself contend with the watched thread.
    std::array<char, 1024> buffer{};
    const int fd = ::open(statPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const ssize_t length = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    const std::string_view stat(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    // The state follows the thread's name, which is in parentheses and may hold anything.
    const auto nameEnd = stat.rfind(')');
    return nameEnd == std::string_view::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 2] == 'S';
}

// Runs `action` on a thread of its own once the calling thread, back from starting it, is asleep
// in the kernel. The calling thread waits at the latest when it joins the returned thread, so the
// action always runs.
inline std::jthread WhenThisThreadWaits(std::function<void()> action)
{
    const std::string statPath = "/proc/self/task/" + std::to_string(::gettid()) + "/stat";
    // Starting a thread may itself wait for the thread (as sanitizers do): that wait is not the
    // one looked for, so the watch begins only once the start has returned.
    auto started = std::make_shared<std::atomic<bool>>(false);
    std::jthread watcher([statPath, started, action = std::move(action)] {
        while (!*started || !IsAsleepOrGone(statPath)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        action();
    });
    *started = true;
    return watcher;
}
