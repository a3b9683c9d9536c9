/*
 * Binds the Apple libraries from a simulated installation and checks two failure paths. Without an
 * iTunes version no library handle is set and nothing is logged, and with the libraries missing
 * only the first function name looked up is logged.
 */
#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"

#include "Corvane/Common/EngineLog.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "AppleInstallFolder.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace {

// Each test binds in a process of its own (the binding changes the current folder and PATH).
class AppleBinding : public ::testing::Test {
protected:
    void SetUp() override { Log::Open(logPath_.c_str(), "binding test"); }
    void TearDown() override { UnloadAppleDllApis(); }

    std::string LogText() const
    {
        // The log is closed before its file is read, so a test calls this once, after its last
        // binding step.
        Log::Close();
        return ReadFileBytes(logPath_);
    }

    AppleInstallFolder install_;
    TempFolder logFolder_;
    std::filesystem::path logPath_ = logFolder_.Path() / "engine.log";
};

TEST_F(AppleBinding, NoVersionFailsBeforeAnyLibraryIsLoadedWithoutALogLine)
{
    install_.WriteRegistry("u/Documents", false);
    install_.MakeFolder("u/Music/iTunes");
    EXPECT_FALSE(LoadAppleDllApis());
    EXPECT_EQ(g_hCoreFoundation, nullptr);
    EXPECT_EQ(g_hMobileDevice, nullptr);
    EXPECT_EQ(g_hAirTrafficHost, nullptr);
    EXPECT_EQ(LogText(), "");
}

TEST_F(AppleBinding, MissingLibrariesReportTheFirstMobileDeviceNameOnly)
{
    install_.WriteRegistry("u/Documents");
    install_.MakeFolder("u/Music/iTunes");
    EXPECT_FALSE(LoadAppleDllApis());
    const std::string log = LogText();
    EXPECT_NE(log.find("(error): Cannot Find ProcName: AFCFileRefOpen\r\n"), std::string::npos) << log;
    // A second "ProcName" after the first would mean the lookup went on past the first missing
    // function.
    EXPECT_EQ(log.find("ProcName", log.find("ProcName") + 1), std::string::npos) << log;
    EXPECT_EQ(AppleApi.AFCFileRefOpen, nullptr);
}

} // namespace
} // namespace Corvane
