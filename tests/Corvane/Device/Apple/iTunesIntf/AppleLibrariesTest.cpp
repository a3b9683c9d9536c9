// The binding and the device information against the stand-in libraries of a simulated
// installation, loaded as the engine loads them. Each test runs in a process of its own: the
// binding changes the current folder and PATH for good.
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Device/Apple/DeviceInfo.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/DeviceFolderBuilder.h"
#include "tests/Support/SimInstall.h"
#include "tests/Support/TestPatience.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// Each test gets its own simulated installation, CORVANE_REGISTRY pointing at its registry export,
// and an engine log in its scratch folder. TearDown unloads the libraries, so the handles and
// AppleApi members are null again even when an assertion ended the test early.
class AppleLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("CORVANE_REGISTRY", (install_.Root() / "registry.reg").c_str(), 1);
        Log::Open(logPath_.c_str(), "binding test");
    }
    void TearDown() override { UnloadAppleDllApis(); }

    std::string LogText() const
    {
        // Closes the log before reading, so the file holds every line written so far. Nothing here
        // reopens the log.
        Log::Close();
        return ReadFileBytes(logPath_);
    }
    fs::path MobileDeviceDir() const { return install_.InstallDir(SimInstall::kMobileDeviceKey); }
    fs::path AppSupportDir() const { return install_.InstallDir(SimInstall::kAppSupportKey); }

    SimInstall install_;
    // Declared after install_, so install_ already exists when this initializer calls Scratch().
    fs::path logPath_ = install_.Scratch() / "engine.log";
};

TEST_F(AppleLibraries, NoITunesVersionFailsBeforeAnyLibraryIsLoadedWithoutALogLine)
{
    const fs::path registry = install_.Root() / "registry.reg";
    std::string text = ReadFileBytes(registry);
    const std::size_t version = text.find("\"Version\"=");
    ASSERT_NE(version, std::string::npos);
    // Erases from the "Version" key through the end of its line, newline included, so the other
    // entries keep their own lines.
    text.erase(version, text.find('\n', version) + 1 - version);
    std::ofstream(registry, std::ios::binary) << text;

    // With no version the call fails before loading anything: all three handles stay null and the
    // log stays empty.
    EXPECT_FALSE(LoadAppleDllApis());
    EXPECT_EQ(g_hCoreFoundation, nullptr);
    EXPECT_EQ(g_hMobileDevice, nullptr);
    EXPECT_EQ(g_hAirTrafficHost, nullptr);
    EXPECT_EQ(LogText(), "");
}

TEST_F(AppleLibraries, BindsEveryNameAndPutsTheAppleFoldersFirstOnPath)
{
    const std::string oldPath = std::getenv("PATH");
    ASSERT_TRUE(LoadAppleDllApis()) << LogText();

    // Same order as ReadAppleInstallInfo: application support, mobile device support, iTunes, then
    // the old PATH.
    EXPECT_EQ(std::string(std::getenv("PATH")),
              install_.InstallDir(SimInstall::kAppSupportKey) + ";" +
                  install_.InstallDir(SimInstall::kMobileDeviceKey) + ";" +
                  install_.InstallDir(SimInstall::kITunesKey) + ";" + oldPath);
    // Loading also leaves the working folder set to the mobile device support folder.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), MobileDeviceDir()));
    EXPECT_NE(g_hCoreFoundation, nullptr);
    EXPECT_NE(g_hMobileDevice, nullptr);
    EXPECT_NE(g_hAirTrafficHost, nullptr);
    EXPECT_NE(AppleApi.AFCFileRefOpen, nullptr);
    EXPECT_NE(AppleApi.CFBooleanGetTypeID, nullptr);
    EXPECT_NE(AppleApi.ATHostConnectionCreateWithLibrary, nullptr);
    EXPECT_EQ(LogText(), "");

    UnloadAppleDllApis();
    EXPECT_EQ(g_hCoreFoundation, nullptr);
    EXPECT_EQ(g_hMobileDevice, nullptr);
    EXPECT_EQ(g_hAirTrafficHost, nullptr);
    EXPECT_EQ(AppleApi.AFCFileRefOpen, nullptr);
}

struct BrokenInstall {
    const char* library;     // in the Mobile Device Support folder
    const char* replacement; // its replacement, or null to remove it
    // The name expected in the error: the first entry of that library's list that cannot be bound.
    const char* reported;
};

void PrintTo(const BrokenInstall& c, std::ostream* out)
{
    *out << c.library << (c.replacement ? " replaced" : " missing");
}

class AppleLibrariesBroken : public AppleLibraries, public ::testing::WithParamInterface<BrokenInstall> {};

TEST_P(AppleLibrariesBroken, ReportsTheFirstMissingNameOnceAndFails)
{
    const fs::path library = MobileDeviceDir() / GetParam().library;
    fs::remove(library);
    if (GetParam().replacement)
        fs::copy_file(GetParam().replacement, library);

    EXPECT_FALSE(LoadAppleDllApis());
    const std::string log = LogText();
    EXPECT_NE(log.find(std::string("(error): Cannot Find ProcName: ") + GetParam().reported + "\r\n"),
              std::string::npos) << log;
    // A second "ProcName" after the first would mean loading went on past the first failure.
    EXPECT_EQ(log.find("ProcName", log.find("ProcName") + 1), std::string::npos) << log;
}

// Each reported name is the first entry of its list: AFCFileRefOpen for MobileDevice and
// ATHostConnectionSendMessage for AirTrafficHost. This holds whether the library is gone or only
// lacks that export.
INSTANTIATE_TEST_SUITE_P(Libraries, AppleLibrariesBroken, ::testing::Values(
    BrokenInstall{"iTunesMobileDevice.dll", nullptr, "AFCFileRefOpen"},
    BrokenInstall{"AirTrafficHost.dll", nullptr, "ATHostConnectionSendMessage"},
    BrokenInstall{"AirTrafficHost.dll", AIR_TRAFFIC_HOST_WITHOUT_SEND_MESSAGE, "ATHostConnectionSendMessage"}));

// Records device arrivals and removals; attaches each arriving device on the library's thread
// as the engine does (connect, session, collect, close) and keeps what was collected.
class DeviceWatcher {
public:
    // One notification as received. Its infos stay empty for removals and for arrivals where
    // connecting or starting the session failed.
    struct Event {
        AMDeviceRef device;
        std::uint32_t message;
        DeviceInfoMap infos;
    };

    // Runs on the library's notification thread. For an arrival it connects, starts a session,
    // collects the info and stops the session. It disconnects after any successful connect, even
    // if the session failed. Only the append is under the lock, so collection never holds up
    // WaitFor.
    static void Callback(const AMDeviceNotificationInfo* info, void* context)
    {
        auto* self = static_cast<DeviceWatcher*>(context);
        Event event{info->device, info->message, {}};
        if (info->message == kAMDeviceArrived && AppleApi.AMDeviceConnect(info->device) == 0) {
            if (AppleApi.AMDeviceStartSession(info->device) == 0) {
                DeviceInfo collected;
                collected.Collect(info->device);
                event.infos = collected.infos;
                AppleApi.AMDeviceStopSession(info->device);
            }
            AppleApi.AMDeviceDisconnect(info->device);
        }
        std::lock_guard guard(self->lock_);
        self->events_.push_back(std::move(event));
        self->changed_.notify_all();
    }

    // Blocks until at least index + 1 events exist or kPatience runs out. It returns a copy of
    // that event, or nullopt on timeout; for example, WaitFor(1) waits for the second event.
    std::optional<Event> WaitFor(std::size_t index)
    {
        std::unique_lock guard(lock_);
        if (!changed_.wait_for(guard, kPatience, [&] { return events_.size() > index; }))
            return std::nullopt;
        return events_[index];
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

TEST_F(AppleLibraries, SimulatedDeviceArrivesIsCollectedAndLeaves)
{
    ASSERT_TRUE(LoadAppleDllApis()) << LogText();
    // The loaded CoreFoundation library exports a count of its live objects. It is read at the end
    // to show that nothing created during collection was left alive.
    const auto liveObjects = reinterpret_cast<long (*)()>(dlsym(g_hCoreFoundation, "StandInCFLiveObjectCount"));
    ASSERT_NE(liveObjects, nullptr);

    DeviceFolderBuilder device(install_, "phone");
    device.Set("UDID", plist_new_string("00008020-000A1B2C3D4E5F60"))
        .Value("", "DeviceName", plist_new_string("Ann's zUdodu"))
        .Value("", "DeviceClass", plist_new_string("zUdodu"))
        .Value("", "SerialNumber", plist_new_string("F17XYZ"))
        .Value("", "ProductType", plist_new_string("zUdodu10,3"))
        .Value("", "ProductVersion", plist_new_string("11.2.6"))
        .Value("", "TimeZoneOffsetFromUTC", plist_new_uint(static_cast<std::uint64_t>(-3600)))
        .Value("", "UniqueChipID", plist_new_uint(123456789))
        .Value("", "HardwareModel", plist_new_uint(7)) // a number where a text belongs
        .Value("com.apple.mobile.battery", "BatteryIsCharging", plist_new_bool(1))
        .Value("com.apple.disk_usage", "TotalDiskCapacity", plist_new_uint(64000000000));

    DeviceWatcher watcher;
    AMDeviceNotificationRef subscription = nullptr;
    // Subscribed before PlugIn so the arrival cannot be missed. &watcher comes back to Callback as
    // its context.
    ASSERT_EQ(AppleApi.AMDeviceNotificationSubscribe(&DeviceWatcher::Callback, 0, 0, &watcher, &subscription), 0);
    device.PlugIn();

    const auto arrived = watcher.WaitFor(0);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->message, kAMDeviceArrived);
    // HardwareModel is absent because its value was a number, and the battery and disk-usage
    // domain values are not collected. DeviceFamily comes from "zUdodu10,3" as in the model table,
    // and UDID appears as "Device UUID". The value -3600 read as an unsigned 64-bit number gives
    // 2^64 - 3600 = 18446744073709548016.
    const DeviceInfoMap expected = {
        {"DeviceName", u"Ann's zUdodu"}, {"DeviceClass", u"zUdodu"}, {"SerialNumber", u"F17XYZ"},
        {"ProductType", u"zUdodu10,3"}, {"ProductVersion", u"11.2.6"}, {"DeviceFamily", u"zUdodu X"},
        {"TimeZoneOffsetFromUTC", u"18446744073709548016"}, {"Device UUID", u"00008020-000A1B2C3D4E5F60"},
        {"UniqueChipID", u"123456789"},
    };
    EXPECT_EQ(arrived->infos, expected);

    device.Unplug();
    const auto left = watcher.WaitFor(1);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->message, kAMDeviceRemoved);
    EXPECT_EQ(left->device, arrived->device);

    EXPECT_EQ(AppleApi.AMDeviceNotificationUnsubscribe(subscription), 0);
    // After unsubscribing, every CoreFoundation object made during collection must have been
    // released.
    EXPECT_EQ(liveObjects(), 0);
}

} // namespace
} // namespace Corvane
