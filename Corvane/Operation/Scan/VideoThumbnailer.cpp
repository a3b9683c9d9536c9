#include "Corvane/Operation/Scan/VideoThumbnailer.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/RunHiddenAndWait.h"
#include "Corvane/Common/WindowsFileObj.h"

namespace Corvane {

VideoThumbnailer::VideoThumbnailer() : VideoThumbnailer(GetExeDir() + kVideoToolName, kDefaultTimeLimit) {}

VideoThumbnailer::VideoThumbnailer(std::u16string toolPath, std::chrono::milliseconds timeLimit)
    : toolPath_(std::move(toolPath)), timeLimit_(timeLimit)
{
}

bool VideoThumbnailer::MakeVideoThumbnail(const std::u16string& video, const std::u16string& jpeg,
                                          const std::atomic<bool>& stop) const
{
    if (!WindowsFileObj(toolPath_).Exists() || stop) {
        return false;
    }
    // -t 0.001 limits the output to the first frame; -y lets the picture replace a file of
    // that name.
    if (!RunHiddenAndWait({toolPath_, u"-i", video, u"-f", u"image2", u"-t", u"0.001", u"-y", jpeg}, timeLimit_, stop,
                          kMemoryLimit)) {
        // Whatever an ended run left at the path may be cut short.
        WindowsFileObj(jpeg).Delete();
        return false;
    }
    return WindowsFileObj(jpeg).Exists();
}

} // namespace Corvane
