#pragma once
// Counts the times a file is opened, by anyone, from the counter's making on, as the kernel reports
// them (inotify). The kernel queues each open as it happens: nothing here waits for them.
#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include "Corvane/Common/UniqueFd.h"

namespace ScanPageTesting {

class FileOpenCount {
public:
    explicit FileOpenCount(const QString& path) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched too: the kernel merges an event into an identical one just before
        // it, so opens alone would come as one.
        watching_ = watch_.IsValid() &&
                    inotify_add_watch(watch_.Get(), QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE) >= 0;
    }

    bool IsWatching() const { return watching_; }

    // The opens since the last call; -1 when the kernel's queue overflowed and some were lost.
    int Opens()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watch_.Get(), buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_Q_OVERFLOW) != 0) {
                    return -1;
                }
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    Corvane::UniqueFd watch_;
    bool watching_ = false;
};

} // namespace ScanPageTesting
