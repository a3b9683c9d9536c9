#pragma once
// Owns one POSIX file descriptor and closes it when it goes.
#include <unistd.h>

namespace Corvane {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { Reset(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const noexcept { return fd_; }
    bool IsValid() const noexcept { return fd_ >= 0; }

    int Release() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes the descriptor held and takes `fd`. Returns true when a descriptor was held and
    // closed without error.
    bool Reset(int fd = -1) noexcept
    {
        const bool closed = fd_ >= 0 && ::close(fd_) == 0;
        fd_ = fd;
        return closed;
    }

private:
    int fd_ = -1;
};

} // namespace Corvane
