#pragma once
// The installed ffmpeg, and tiny videos made with it, for tests of video thumbnails.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "Corvane/Common/ChildProcess.h"

// The ffmpeg found on PATH; empty when there is none.
inline std::filesystem::path InstalledFfmpeg()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / "ffmpeg";
        if (!folder.empty() && std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return {};
}

// Runs the installed ffmpeg quietly with the arguments, within `memoryLimit` bytes of data when
// one is given; true when it ends well.
inline bool RunFfmpeg(const std::vector<std::string>& arguments, std::optional<std::uint64_t> memoryLimit = std::nullopt)
{
    const std::string ffmpeg = InstalledFfmpeg().string();
    std::vector<std::string> argv{ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Corvane::ChildProcess tool;
    if (ffmpeg.empty() || !tool.StartHidden(argv, memoryLimit)) {
        return false;
    }
    const std::optional<int> status = tool.Wait();
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// A one-second video of a test pattern at `target`; false when ffmpeg fails.
inline bool MakeTinyVideo(const std::filesystem::path& target)
{
    return RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=10:duration=1", "-c:v", "libx264", "-preset",
                      "ultrafast", "-pix_fmt", "yuv420p", "-f", "mov", target.string()});
}
