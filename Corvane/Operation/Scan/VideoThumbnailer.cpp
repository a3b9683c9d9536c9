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
    // ffmpeg would size its thread pools by the machine's cores, and each thread holds data
    // memory of its own (its stack, its buffers): on 64 cores the first frame of a 4K video no
    // longer fits the memory limit. One thread each for the decoder (-threads before -i) and for
    // the encoder, whose count ffmpeg gives the filters too (-threads after -i), costs the same
    // on any machine, and a single frame is no slower for it. -t 0.001 limits the output to the
    // first frame; -y lets the picture replace a file of that name.
    if (!RunHiddenAndWait({toolPath_, u"-threads", u"1", u"-i", video, u"-threads", u"1", u"-f", u"image2", u"-t",
                           u"0.001", u"-y", jpeg},
                          timeLimit_, stop, kMemoryLimit)) {
        // Whatever an ended run left at the path may be cut short.
        WindowsFileObj(jpeg).Delete();
        return false;
    }
    return WindowsFileObj(jpeg).Exists();
}

} // namespace Corvane
