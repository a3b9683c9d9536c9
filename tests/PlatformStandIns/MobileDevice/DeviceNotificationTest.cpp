#include <atomic>
#include <thread>

#include "tests/PlatformStandIns/MobileDevice/DeviceTestFixture.h"
#include "tests/Support/ThreadWaits.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

TEST_F(DeviceTest, AnnouncesPresentDevicesThenEachArrivalAndRemoval)
{
    DeviceFolderBuilder first(install, "first");
    first.Set("UDID", plist_new_string("udid-first"));
    const AMDeviceRef firstDevice = PlugIn(first);  // present when subscribing
    // A folder without a device description gets no arrival, so the first events are the two
    // arrivals.
    fs::create_directory(install.DevicesFolder() / "no-description");

    DeviceFolderBuilder second(install, "second");
    second.Set("UDID", plist_new_string("udid-second"));
    const AMDeviceRef secondDevice = PlugIn(second);
    EXPECT_NE(secondDevice, firstDevice);

    const Attach attach = RunAttach(firstDevice);
    ASSERT_EQ(attach.failedStep, "");
    first.Unplug();
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    // Index 2 is the third event, the first after the two arrivals.
    const auto removal = recorder.WaitFor(2);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->message, kAMDeviceRemoved);
    EXPECT_EQ(removal->device, firstDevice);

    // A removed device stays a valid reference whose calls fail.
    EXPECT_NE(api.AMDeviceConnect(firstDevice), 0u);
    EXPECT_NE(api.AMDeviceGetInterfaceType(firstDevice), 1);
    EXPECT_EQ(api.AMDeviceCopyDeviceIdentifier(firstDevice), nullptr);
    AFCDirectoryRef directory = nullptr;
    EXPECT_NE(api.AFCDirectoryOpen(attach.afc, "/", &directory), 0u);

    // Deleting a device folder removes the device too.
    fs::remove_all(install.DevicesFolder() / "second");
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    const auto deleted = recorder.WaitFor(3);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->message, kAMDeviceRemoved);
    EXPECT_EQ(deleted->device, secondDevice);

    // Plugged in again, a folder is a new device.
    const AMDeviceRef again = PlugIn(first);
    EXPECT_NE(again, firstDevice);
    EXPECT_EQ(api.AMDeviceConnect(again), 0u);
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    // Two arrivals, two removals and the new arrival make five.
    EXPECT_EQ(recorder.Count(), 5u);
}

TEST_F(DeviceTest, AskedLookSeesTheFolderAsItIsBeforeReturning)
{
    Subscribe();
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    // No device folder exists yet, so the look announces nothing.
    EXPECT_EQ(recorder.Count(), 0u);

    std::atomic<uint32_t> fromCallback{0};
    // The callback asks for a look itself, and its result is kept for the check below.
    recorder.onEvent = [&](const NotificationRecorder::Event&) { fromCallback = api.StandInLookAtDevicesNow(); };
    DeviceFolderBuilder first(install, "first");
    first.Set("UDID", plist_new_string("udid-first"));
    first.PlugIn();
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    EXPECT_EQ(recorder.Count(), 1u);
    // Inside a callback the look would wait for itself.
    EXPECT_NE(fromCallback.load(), 0u);
}

TEST_F(DeviceTest, UnsubscribeWaitsForARunningCallbackAndNoCallbackFollows)
{
    DeviceFolderBuilder first(install, "first");
    first.Set("UDID", plist_new_string("udid-first"));
    first.PlugIn();
    // The callback runs until it is let go, which happens once the unsubscribing thread waits:
    // an unsubscribe that does not wait for it returns while it still runs.
    std::atomic<bool> letGo{false};
    std::atomic<bool> finished{false};
    recorder.onEvent = [&letGo, &finished](const NotificationRecorder::Event&) {
        while (!letGo) {
            std::this_thread::sleep_for(1ms);
        }
        finished = true;
    };
    Subscribe();
    ASSERT_TRUE(recorder.WaitFor(0));

    const AMDNotificationRef ended = std::exchange(subscription, nullptr);
    {
        const std::jthread releaser = WhenThisThreadWaits([&letGo] { letGo = true; });
        EXPECT_EQ(api.AMDeviceNotificationUnsubscribe(ended), 0u);
        // finished is already true when unsubscribe returns, which proves it waited for the
        // callback.
        EXPECT_TRUE(finished);
    }

    DeviceFolderBuilder second(install, "second");
    second.Set("UDID", plist_new_string("udid-second"));
    second.PlugIn();
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    // Still one: the second device's arrival reaches no callback after unsubscribing.
    EXPECT_EQ(recorder.Count(), 1u);

    // Unsubscribing an ended subscription or null is refused.
    EXPECT_NE(api.AMDeviceNotificationUnsubscribe(ended), 0u);
    EXPECT_NE(api.AMDeviceNotificationUnsubscribe(nullptr), 0u);
}

}  // namespace
