#pragma once
// Process descriptors: a handle on one process that, unlike its id, can never come to name
// another process. Called through the system-call interface because the C library's header
// for them cannot be included from C++ on every system we build on.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace Corvane {

// A close-on-exec descriptor of the process `pid`, or -1.
inline int OpenProcessDescriptor(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Sends `signal` to the process of the descriptor; true when it was sent.
inline bool SignalProcessDescriptor(int descriptor, int signal)
{
    return ::syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0) == 0;
}

} // namespace Corvane
