#include "Corvane/Operation/Scan/VideoThumbnailer.h"

#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/HugeFramePng.h"
#include "tests/Corvane/Operation/Scan/VideoTool.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace Corvane;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

class VideoThumbnailerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(InstalledFfmpeg().empty()) << "ffmpeg is a dependency of the build";
        // Blanks and quotation marks reach the tool whole.
        video = dir.Path() / "my \"holiday\" clip.mov";
        ASSERT_TRUE(MakeTinyVideo(video));
        fs::create_directory(dir.Path() / "program folder");
        tool = dir.Path() / "program folder" / "ffmpeg";
        jpeg = dir.Path() / "0 'thumb'.jpg";
    }

    // A tool that never ends by itself.
    void InstallEndlessTool()
    {
        std::ofstream(tool) << "#!/bin/sh\nexec sleep 600\n";
        fs::permissions(tool, fs::perms::owner_all);
    }

    bool Make(std::chrono::milliseconds limit = 20s)
    {
        return VideoThumbnailer(WidePath(tool), limit).MakeVideoThumbnail(WidePath(video), WidePath(jpeg), stop);
    }

    TempFolder dir;
    fs::path video;
    fs::path tool;
    fs::path jpeg;
    std::atomic<bool> stop{false};
};

} // namespace

TEST_F(VideoThumbnailerTest, WritesTheFirstFrameAsAPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    ASSERT_TRUE(Make());
    const QImage picture(QString::fromStdString(jpeg.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 96);
    EXPECT_EQ(picture.height(), 64);
}

// An iPhone's video: 4K HEVC of 10-bit samples, whose first frame must still fit the tool's memory.
TEST_F(VideoThumbnailerTest, A4kHevcVideoGetsItsPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=30", "-frames:v", "8", "-c:v", "libx265",
                           "-preset", "ultrafast", "-x265-params", "log-level=none", "-pix_fmt", "yuv420p10le",
                           "-tag:v", "hvc1", "-f", "mov", video.string()}));
    ASSERT_TRUE(Make(600s));
    const QImage picture(QString::fromStdString(jpeg.string()));
    EXPECT_EQ(picture.width(), 3840);
    EXPECT_EQ(picture.height(), 2160);
}

// A 2 MB video of one 16000x16000 frame of 16-bit RGBA: decoding it needs 1.9 GiB for the pixels.
// The tool's allocation fails, so it ends without a picture, and it never held more than its
// limit (the largest child of this test process: the video is made under a smaller one).
TEST_F(VideoThumbnailerTest, AFrameTooLargeForTheToolsMemoryEndsWithoutAPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    const fs::path png = dir.Path() / "huge.png";
    std::ofstream(png, std::ios::binary) << HugeFramePng(16000);
    ASSERT_TRUE(RunFfmpeg({"-i", png.string(), "-c:v", "copy", "-f", "mov", video.string()}, std::uint64_t{512} << 20));
    EXPECT_FALSE(Make(600s));
    EXPECT_FALSE(fs::exists(jpeg));
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(static_cast<std::uint64_t>(children.ru_maxrss) * 1024, VideoThumbnailer::kMemoryLimit);
}

TEST_F(VideoThumbnailerTest, WithoutTheToolNothingIsMade)
{
    EXPECT_FALSE(Make());
    fs::create_directory(tool);  // a folder of the tool's name is no tool
    EXPECT_FALSE(Make());
    EXPECT_FALSE(fs::exists(jpeg));
}

TEST_F(VideoThumbnailerTest, AFolderAtThePicturePathIsNoPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    fs::create_directory(jpeg);
    EXPECT_FALSE(Make());
}

TEST_F(VideoThumbnailerTest, AVideoTheToolCannotReadGivesNoPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    std::ofstream(video, std::ios::trunc) << "not a video";
    EXPECT_FALSE(Make());
}

TEST_F(VideoThumbnailerTest, ARunPastItsTimeLimitIsEnded)
{
    InstallEndlessTool();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Make(300ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(VideoThumbnailerTest, AStopEndsTheRunWithoutWaitingForIt)
{
    InstallEndlessTool();
    std::thread stopper([this] {
        std::this_thread::sleep_for(200ms);
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Make(600s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    stopper.join();
}

TEST_F(VideoThumbnailerTest, NothingStartsOnceStopped)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    stop = true;
    EXPECT_FALSE(Make());
    EXPECT_FALSE(fs::exists(jpeg));
}
