/*
 * A Google Test fixture that builds a fresh simulated installation, loads its libraries into
 * `libraries` and wraps them in `api`. `PlugIn` makes a device folder appear and subscribes
 * through `NotificationRecorder` on first use. It then forces a device scan and returns the device
 * from the recorded arrival. `RunAttach` replays the engine's nine attach calls in a fixed order
 * and records the first one that fails. `TearDown` ends the subscription that `Subscribe` opened.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/PlatformStandIns/MobileDevice/AppleLibraries.h"
#include "tests/Support/DeviceFolderBuilder.h"
#include "tests/PlatformStandIns/MobileDevice/NotificationRecorder.h"
#include "tests/Support/SimInstall.h"

// A fresh simulated installation with its libraries loaded, and a device subscription that
// records what it announces.
class DeviceTest : public ::testing::Test {
protected:
    // What an attach in the engine's order reached: the first step that failed ("" when none did)
    // with its code, and the connections it opened.
    struct Attach {
        // The label of the failing entry in `RunAttach`'s step table, so tests can compare it with
        // the same strings.
        std::string failedStep;
        uint32_t code = 0;
        // Stays null unless the step that opens this connection was reached and succeeded.
        AFCConnectionRef afc = nullptr;
        AMDServiceConnectionRef notificationProxy = nullptr;
    };

    void TearDown() override
    {
        // `subscription` is only set by `Subscribe`, so a test that never plugged a device in
        // skips the unsubscribe.
        if (subscription != nullptr) {
            EXPECT_EQ(api.AMDeviceNotificationUnsubscribe(subscription), 0u);
        }
    }

    void Subscribe()
    {
        // A failed ASSERT here returns only from `Subscribe`, so `PlugIn` goes on and its wait
        // then times out.
        ASSERT_EQ(api.AMDeviceNotificationSubscribe(&NotificationRecorder::Callback, 0, 0, &recorder, &subscription), 0u);
    }

    // Plugs the device in and waits for its arrival; subscribes first when not yet subscribed.
    AMDeviceRef PlugIn(DeviceFolderBuilder& device)
    {
        // Taken before the plug-in so the arrival's index is known: with no events recorded yet,
        // `seen` is 0 and `WaitFor(0)` yields the first event.
        const size_t seen = recorder.Count();
        device.PlugIn();
        if (subscription == nullptr)
            Subscribe();
        EXPECT_EQ(api.StandInLookAtDevicesNow(), 0u);  // seen now, not at the next regular look
        const auto arrival = recorder.WaitFor(seen);
        // A wrong first event fails the test, but its device is still returned.
        EXPECT_TRUE(arrival && arrival->message == kAMDeviceArrived);
        return arrival ? arrival->device : nullptr;
    }

    Attach RunAttach(AMDeviceRef device) const
    {
        Attach attach;
        AMDServiceConnectionRef afcService = nullptr;
        // The lambdas capture `afcService` and `attach` by reference, so a later step uses the
        // connection an earlier one stored. The table order is the order the calls must run in.
        // Pairing is skipped with a 0 result when the device already reports itself paired.
        const std::pair<const char*, std::function<uint32_t()>> steps[] = {
            {"AMDeviceConnect", [&] { return api.AMDeviceConnect(device); }},
            {"AMDevicePair", [&] { return api.AMDeviceIsPaired(device) != 0 ? 0u : api.AMDevicePair(device); }},
            {"AMDeviceValidatePairing", [&] { return api.AMDeviceValidatePairing(device); }},
            {"AMDeviceStartSession", [&] { return api.AMDeviceStartSession(device); }},
            {"AMDeviceStartService:com.apple.afc",
             [&] { return api.AMDeviceStartService(device, api.Constant("com.apple.afc"), &afcService, nullptr); }},
            {"AFCConnectionOpen", [&] { return api.AFCConnectionOpen(afcService, 0, &attach.afc); }},
            {"AMDeviceStartService:com.apple.mobile.notification_proxy",
             [&] {
                 // Written straight into `attach`, so the caller receives the proxy connection
                 // even when a later step fails.
                 return api.AMDeviceStartService(device, api.Constant("com.apple.mobile.notification_proxy"),
                                                 &attach.notificationProxy, nullptr);
             }},
            {"AMDObserveNotification",
             [&] {
                 return api.AMDObserveNotification(attach.notificationProxy,
                                                   api.Constant("com.apple.itunes-client.syncCancelRequest"));
             }},
            {"AMDListenForNotifications",
             [&] { return api.AMDListenForNotifications(attach.notificationProxy, &IgnoreNotification, nullptr); }},
        };
        // The first nonzero code stops the loop, and the connections of later steps stay null.
        // When all nine steps return 0, `failedStep` stays "" and `code` stays 0.
        for (const auto& [name, run] : steps) {
            if (const uint32_t code = run(); code != 0) {
                attach.failedStep = name;
                attach.code = code;
                break;
            }
        }
        return attach;
    }

    // A listener that accepts each notification and does nothing, since `RunAttach` only checks
    // that listening starts.
    static void IgnoreNotification(CFStringRef, void*) {}

    // Declaration order is construction order: `libraries` is built from `install` and `api` from
    // `libraries`, so these three lines must stay in this order.
    SimInstall install;
    AppleLibraries libraries{install};
    AppleApi api{libraries};
    NotificationRecorder recorder;
    AMDNotificationRef subscription = nullptr;
};
