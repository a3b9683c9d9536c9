#include "Corvane/Operation/Scan/VideoThumbnailer.h"

#include "tests/Support/ChildProcesses.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/TestPatience.h"
#include "tests/Corvane/Operation/Scan/HugeFramePng.h"
#include "tests/Corvane/Operation/Scan/VideoTool.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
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

    // A shell script of these commands in the tool's place.
    void InstallScript(const std::string& commands)
    {
        std::ofstream(tool) << "#!/bin/sh\n" << commands;
        fs::permissions(tool, fs::perms::owner_all);
    }

    // A tool that never ends by itself; once running, it leaves the file `running`.
    void InstallEndlessTool() { InstallScript(": > '" + running.string() + "'\nexec sleep infinity\n"); }

    // The installed ffmpeg as it runs on a machine of that many cores: it sizes its threads by
    // the count that -cpucount gives it instead of this machine's.
    void InstallFfmpegOnCores(int cores)
    {
        InstallScript("exec '" + InstalledFfmpeg().string() + "' -cpucount " + std::to_string(cores) + " \"$@\"\n");
    }

    // After a run of the endless tool: it did run, and it was ended and reaped.
    void ExpectTheToolRanAndIsGone() const
    {
        EXPECT_TRUE(fs::exists(running)) << "the tool never ran";
        EXPECT_FALSE(HasChildProcess()) << "the tool was left running";
    }

    // Sets the stop flag once the tool is seen running (or, should it never run, after a
    // generous wait, so that the run still ends).
    std::jthread StopOnceRunning()
    {
        return std::jthread([this] {
            const auto giveUp = std::chrono::steady_clock::now() + kPatience;
            while (!fs::exists(running) && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(10ms);
            }
            stop = true;
        });
    }

    bool Make(std::chrono::milliseconds limit = 20s)
    {
        return VideoThumbnailer(WidePath(tool), limit).MakeVideoThumbnail(WidePath(video), WidePath(jpeg), stop);
    }

    // An iPhone's video: 4K HEVC of 10-bit samples, whose first frame must still fit the tool's
    // memory.
    void Expect4kHevcVideoToGetItsPicture()
    {
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=30", "-frames:v", "8", "-c:v",
                               "libx265", "-preset", "ultrafast", "-x265-params", "log-level=none", "-pix_fmt",
                               "yuv420p10le", "-tag:v", "hvc1", "-f", "mov", video.string()}));
        ASSERT_TRUE(Make(600s));
        const QImage picture(QString::fromStdString(jpeg.string()));
        EXPECT_EQ(picture.width(), 3840);
        EXPECT_EQ(picture.height(), 2160);
    }

    // A 2 MB video of one 16000x16000 frame of 16-bit RGBA: decoding it needs 1.9 GiB for the
    // pixels. The tool's allocation fails, so it ends without a picture, and it never held more
    // than its limit (the largest child of this test process: the video is made under a smaller
    // one).
    void ExpectAFrameTooLargeForTheToolsMemoryToGiveNoPicture()
    {
        const fs::path png = dir.Path() / "huge.png";
        std::ofstream(png, std::ios::binary) << HugeFramePng(16000);
        ASSERT_TRUE(
            RunFfmpeg({"-i", png.string(), "-c:v", "copy", "-f", "mov", video.string()}, std::uint64_t{512} << 20));
        EXPECT_FALSE(Make(600s));
        EXPECT_FALSE(fs::exists(jpeg));
        rusage children{};
        ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
        EXPECT_LT(static_cast<std::uint64_t>(children.ru_maxrss) * 1024, VideoThumbnailer::kMemoryLimit);
    }

    TempFolder dir;
    fs::path video;
    fs::path tool;
    fs::path jpeg;
    fs::path running = dir.Path() / "running";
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

TEST_F(VideoThumbnailerTest, A4kHevcVideoGetsItsPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    Expect4kHevcVideoToGetItsPicture();
}

TEST_F(VideoThumbnailerTest, AFrameTooLargeForTheToolsMemoryEndsWithoutAPicture)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    ExpectAFrameTooLargeForTheToolsMemoryToGiveNoPicture();
}

// Left to itself, ffmpeg gives its decoder and its filters a thread for each core, and every
// thread's memory counts against the limit: on a 64-core workstation the 4K frame would not fit.
TEST_F(VideoThumbnailerTest, OnAMachineOfManyCoresA4kHevcVideoStillGetsItsPicture)
{
    InstallFfmpegOnCores(64);
    Expect4kHevcVideoToGetItsPicture();
}

// Whatever the tool's threads, the huge frame is still refused for its memory.
TEST_F(VideoThumbnailerTest, OnAMachineOfManyCoresAFrameTooLargeForTheToolsMemoryStillEndsWithoutAPicture)
{
    InstallFfmpegOnCores(64);
    ExpectAFrameTooLargeForTheToolsMemoryToGiveNoPicture();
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

// The tool never ends by itself, so only the time limit can end the run; the tool is then gone.
// The limit is many times what the tool's shell takes to leave its mark on a busy machine.
TEST_F(VideoThumbnailerTest, ARunPastItsTimeLimitIsEnded)
{
    InstallEndlessTool();
    EXPECT_FALSE(Make(5s));
    ExpectTheToolRanAndIsGone();
}

// Neither the tool nor a time limit that outlasts any test ends the run: only the stop can.
TEST_F(VideoThumbnailerTest, AStopEndsTheRunWithoutWaitingForIt)
{
    InstallEndlessTool();
    const std::jthread stopper = StopOnceRunning();
    EXPECT_FALSE(Make(std::chrono::hours(24)));
    ExpectTheToolRanAndIsGone();
}

TEST_F(VideoThumbnailerTest, NothingStartsOnceStopped)
{
    fs::create_symlink(InstalledFfmpeg(), tool);
    stop = true;
    EXPECT_FALSE(Make());
    EXPECT_FALSE(fs::exists(jpeg));
}
