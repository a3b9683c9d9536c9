// The device manager listens before it subscribes: the device library announces a device that is
// already plugged in once, on its own thread, and may do so before the subscription call returns.
// The subscription here announces the device from inside the call, the earliest it can.
#include "Corvane/Api/MobileDeviceManager.h"

#include "tests/Support/FakeAppleValues.h"
#include "tests/Support/FakeDeviceLibrary.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace {

struct Subscription {
    AMDeviceRef announced = nullptr;  // the device announced from inside the call, if any
    AppleCode result = 0;
    int calls = 0;
};
Subscription g_subscription;
int g_connected = 0;

AppleCode SubscribeAnnouncingAtOnce(AMDeviceNotificationCallback callback, std::uint32_t, std::uint32_t,
                                    void* context, AMDeviceNotificationRef* subscription)
{
    ++g_subscription.calls;
    if (g_subscription.announced != nullptr) {
        const AMDeviceNotificationInfo arrival{g_subscription.announced, kAMDeviceArrived, 0};
        callback(&arrival, context);
    }
    *subscription = nullptr;
    return g_subscription.result;
}

AppleCode Unsubscribe(AMDeviceNotificationRef) { return 0; }

void OnConnected(void*) { ++g_connected; }

class DeviceManagerListening : public ::testing::Test {
protected:
    DeviceManagerListening()
    {
        AppleApi.AMDeviceNotificationSubscribe = &SubscribeAnnouncingAtOnce;
        AppleApi.AMDeviceNotificationUnsubscribe = &Unsubscribe;
        g_subscription = {};
        g_connected = 0;
        manager.callbacks.pfnOnDeviceConnected = &OnConnected;
    }
    ~DeviceManagerListening() override
    {
        manager.StopListening();
    }

    const Fake::AppleValues values{Fake::DeviceValues{}};
    const Fake::DeviceLibrary library{Fake::DeviceScript{}};
    MobileDeviceManager manager;
};

TEST_F(DeviceManagerListening, DeviceAnnouncedBeforeTheSubscriptionReturnsIsListed)
{
    g_subscription.announced = values.Device();
    ASSERT_TRUE(manager.StartListening());
    EXPECT_EQ(g_connected, 1);
}

TEST_F(DeviceManagerListening, FailedSubscriptionLeavesTheManagerNotListening)
{
    g_subscription.result = 0x1234;
    EXPECT_FALSE(manager.StartListening());
    const AMDeviceNotificationInfo arrival{values.Device(), kAMDeviceArrived, 0};
    MobileDeviceManager::OnDeviceNotification(&arrival, &manager);
    EXPECT_EQ(g_connected, 0);

    // A later call subscribes again.
    g_subscription.result = 0;
    EXPECT_TRUE(manager.StartListening());
    EXPECT_EQ(g_subscription.calls, 2);
    MobileDeviceManager::OnDeviceNotification(&arrival, &manager);
    EXPECT_EQ(g_connected, 1);
}

} // namespace
} // namespace Corvane
