#pragma once
// The installed ffmpeg, and tiny videos made with it, for tests of video thumbnails.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

// A one-second video of a test pattern at `target`; false when ffmpeg fails.
inline bool MakeTinyVideo(const std::filesystem::path& target)
{
    const std::string ffmpeg = InstalledFfmpeg().string();
    const std::string out = target.string();
    const char* argv[] = {ffmpeg.c_str(), "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
                          "-i", "testsrc2=size=96x64:rate=10:duration=1", "-c:v", "libx264", "-preset", "ultrafast",
                          "-pix_fmt", "yuv420p", "-f", "mov", out.c_str(), nullptr};
    pid_t pid = 0;
    if (ffmpeg.empty() || posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
