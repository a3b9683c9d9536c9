#include "Corvane/Operation/Scan/VideoThumbnailer.h"

#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/VideoTool.h"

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
