#pragma once
// The entries moved out of and into folders from the recorder's making on, as the kernel reports
// them (inotify). An entry that is gone afterwards may have been moved away or deleted where it
// was; only the kernel's record tells which. It queues each move as it happens: nothing here
// waits for them.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Corvane/Common/UniqueFd.h"

class FolderMoves {
public:
    // Each folder must exist; a move of an entry out of or into it is recorded.
    explicit FolderMoves(const std::vector<std::filesystem::path>& folders)
        : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (!watch_.IsValid()) {
            unwatched_ = std::string("the kernel gave no watch: ") + std::strerror(errno);
            return;
        }
        for (const std::filesystem::path& folder : folders) {
            const int id = inotify_add_watch(watch_.Get(), folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
            if (id < 0) {
                unwatched_ = folder.string() + " could not be watched: " + std::strerror(errno);
                return;
            }
            folders_[id] = folder;
        }
    }

    // Whether every folder is watched; a failure says which could not be, and why.
    testing::AssertionResult Watching() const
    {
        if (!unwatched_.empty()) {
            return testing::AssertionFailure() << unwatched_;
        }
        return testing::AssertionSuccess();
    }

    // Whether `entry` (a watched folder / a name) was moved into `folder`, by what the kernel has
    // recorded so far. A failure says where the entry went instead, or that moves may be missing:
    // because a folder could not be watched, or because the kernel's queue overflowed, each said
    // apart so that neither passes for the other.
    testing::AssertionResult MovedInto(const std::filesystem::path& entry, const std::filesystem::path& folder)
    {
        if (const testing::AssertionResult watching = Watching(); !watching) {
            return testing::AssertionFailure() << "moves may be missing: " << watching.message();
        }
        ReadMoves();
        if (overflowed_) {
            return testing::AssertionFailure() << "moves may be missing: the kernel's queue overflowed";
        }
        const std::optional<std::filesystem::path> to = MovedTo(entry);
        if (!to) {
            return testing::AssertionFailure() << entry << " was not moved into a watched folder";
        }
        if (to->parent_path() != folder) {
            return testing::AssertionFailure() << entry << " was moved to " << *to;
        }
        return testing::AssertionSuccess();
    }

private:
    struct Move {
        bool in;
        int watch;
        std::uint32_t cookie;
        std::string name;
    };

    void ReadMoves()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watch_.Get(), buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                overflowed_ = overflowed_ || (event->mask & IN_Q_OVERFLOW) != 0;
                if ((event->mask & (IN_MOVED_FROM | IN_MOVED_TO)) != 0) {
                    moves_.push_back({(event->mask & IN_MOVED_TO) != 0, event->wd, event->cookie,
                                      std::string(event->name, ::strnlen(event->name, event->len))});
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    // Where `entry` went, when the moves read so far took it into a watched folder.
    std::optional<std::filesystem::path> MovedTo(const std::filesystem::path& entry) const
    {
        for (const Move& from : moves_) {
            if (!from.in && folders_.at(from.watch) / from.name == entry) {
                for (const Move& to : moves_) {
                    // The kernel gives both halves of one rename the same cookie.
                    if (to.in && to.cookie == from.cookie) {
                        return folders_.at(to.watch) / to.name;
                    }
                }
            }
        }
        return std::nullopt;
    }

    Corvane::UniqueFd watch_;
    // Why a folder is not watched; empty while every one is.
    std::string unwatched_;
    bool overflowed_ = false;
    std::map<int, std::filesystem::path> folders_;
    std::vector<Move> moves_;
};
