#include "Corvane/Operation/Scan/VideoThumbnailer.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Corvane/Common/ChildProcess.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/WindowsFileObj.h"

namespace Corvane {

namespace {

// How often a running tool is checked against the stop request.
constexpr std::chrono::milliseconds kStopPoll{50};

bool IsExistingFile(const std::u16string& path)
{
    struct stat info {};
    return ::stat(ToSystemPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Waits for the tool to end; ends it when the limit passes or stop is set. True when it ended by
// itself.
bool WaitWithin(ChildProcess& tool, std::chrono::milliseconds limit, const std::atomic<bool>& stop)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!stop) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            break;
        }
        if (tool.WaitFor(std::min(left, kStopPoll))) {
            return true;
        }
    }
    tool.Kill();
    return false;
}

} // namespace

VideoThumbnailer::VideoThumbnailer() : VideoThumbnailer(GetExeDir() + kVideoToolName, kDefaultTimeLimit) {}

VideoThumbnailer::VideoThumbnailer(std::u16string toolPath, std::chrono::milliseconds timeLimit)
    : toolPath_(std::move(toolPath)), timeLimit_(timeLimit)
{
}

bool VideoThumbnailer::Make(const std::u16string& video, const std::u16string& jpeg, const std::atomic<bool>& stop) const
{
    if (!IsExistingFile(toolPath_) || stop) {
        return false;
    }
    // -t 0.001 limits the output to the first frame; -y lets the picture replace a file of
    // that name.
    const std::vector<std::string> arguments{
        ToSystemPath(toolPath_), "-i", ToSystemPath(video), "-f", "image2", "-t", "0.001", "-y", ToSystemPath(jpeg)};
    ChildProcess tool;
    if (!tool.StartHidden(arguments)) {
        return false;
    }
    if (!WaitWithin(tool, timeLimit_, stop)) {
        // Whatever an ended run left at the path may be cut short.
        WindowsFileObj(jpeg).Delete();
        return false;
    }
    return IsExistingFile(jpeg);
}

} // namespace Corvane
