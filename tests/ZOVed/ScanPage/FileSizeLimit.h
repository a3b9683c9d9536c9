#pragma once
// A limit on the size of the files this process writes, standing in for a disk that fills: a
// write gets part of its bytes through, and the next one is refused ("File too large"). A limit
// that is no multiple of any block size, as free space seldom is, shows the partial write.
#include <csignal>

#include <sys/resource.h>

namespace ScanPageTesting {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Past the limit the system also sends a signal that would end the process.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace ScanPageTesting
