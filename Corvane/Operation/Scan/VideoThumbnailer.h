#pragma once
// Still pictures of videos for the thumbnail browser, made by ffmpeg, an outside tool that the
// installation may place in the program folder. The tool runs hidden, from an argument vector,
// within a time limit and a memory limit, and is ended at once when the scan is stopped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace Corvane {

// The tool's file name in the program folder.
inline constexpr const char16_t* kVideoToolName = u"ffmpeg";

class VideoThumbnailer {
public:
    // A first frame takes well under a second; a run this long is stuck on a broken video.
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{20000};
    // The tool's data memory. The first frame of a 4K HEVC video takes ffmpeg about 250 MiB on
    // the one thread it is given for each step, whatever the machine's cores; a video made to
    // hold one huge frame (a 16000x16000 picture of 16-bit RGBA needs 1.9 GiB for its pixels
    // alone) fails its allocation at once instead of taking the machine's memory.
    static constexpr std::uint64_t kMemoryLimit = std::uint64_t{1536} << 20;

    // The tool in the program folder (GetExeDir + kVideoToolName).
    VideoThumbnailer();
    VideoThumbnailer(std::u16string toolPath, std::chrono::milliseconds timeLimit);

    // Writes the video's first frame as a JPEG at jpeg. True when a file (not a folder) lies at
    // jpeg afterwards; false at once when the tool is not an existing file. A run that outlasts
    // the time limit, or during which stop becomes true, is ended and gives false.
    bool MakeVideoThumbnail(const std::u16string& video, const std::u16string& jpeg,
                            const std::atomic<bool>& stop) const;

private:
    std::u16string toolPath_;
    std::chrono::milliseconds timeLimit_;
};

} // namespace Corvane
