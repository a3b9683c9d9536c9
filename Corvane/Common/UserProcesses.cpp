/*
 * Walks /proc, keeping entries whose name is a process id other than the caller's, opening a
 * process descriptor for each, then checking the directory's owner and the executable's file name
 * before handing the descriptor to the visitor. A failed step skips that process; an error while
 * listing /proc ends the walk quietly.
 */
#include "Corvane/Common/UserProcesses.h"

#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/ProcessDescriptor.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Corvane {

namespace {

std::optional<pid_t> ProcessId(const std::string& entryName)
{
    pid_t pid = 0;
    const auto* end = entryName.data() + entryName.size();
    const auto [rest, error] = std::from_chars(entryName.data(), end, pid);
    // The whole name must be a positive decimal number: "self", "12a" and "0" give no id.
    return error == std::errc() && rest == end && pid > 0 ? std::optional(pid) : std::nullopt;
}

bool BelongsToUser(const std::filesystem::path& processDir)
{
    struct stat info {};
    // The owner of the /proc entry is compared with the real user id.
    return ::stat(processDir.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

std::u16string ExecutableName(const std::filesystem::path& processDir)
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink(processDir / "exe", error);
    // An unreadable link, as for another user's process or a kernel thread, gives an empty name,
    // which the caller skips.
    return error ? std::u16string() : Utf8ToWide(GetFileNameA(executable.string()));
}

} // namespace

void ForEachUserProcessNamed(const std::u16string& exeName,
                             const std::function<bool(UniqueFd& process, pid_t pid)>& visit)
{
    const std::u16string wanted = ToLowerW(exeName);
    const pid_t self = ::getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const auto pid = ProcessId(entry->path().filename().string());
        if (!pid || *pid == self) {
            continue;
        }
        // The descriptor is opened before the checks, and callers act through it, never through
        // the bare id, so an id that is reused after the checks cannot lead them to another process.
        UniqueFd process(OpenProcessDescriptor(*pid));
        if (!process.IsValid() || !BelongsToUser(entry->path())) {
            continue;
        }
        const std::u16string name = ExecutableName(entry->path());
        if (!name.empty() && ToLowerW(name) == wanted && !visit(process, *pid)) {
            return;
        }
    }
}

} // namespace Corvane
