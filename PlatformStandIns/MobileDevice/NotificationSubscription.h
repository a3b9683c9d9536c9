#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "PlatformStandIns/MobileDevice/DeviceRegistry.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"

namespace StandIn {

// One subscriber to device arrivals and removals. Its own thread first announces the devices
// present, then watches the devices folder: a sub-folder that holds a device.plist is a device
// plugged in by USB; one that appears is an arrival, one that disappears (removed or moved away)
// a removal. Destruction stops the thread and waits for it, so no callback runs afterwards.
// LookNow lets a caller have one look made at once and wait for it.
class NotificationSubscription {
public:
    NotificationSubscription(std::filesystem::path devicesFolder, DeviceRegistry& deviceRegistry,
                             AMDeviceNotificationCallback notify, void* notifyContext);
    NotificationSubscription(const NotificationSubscription&) = delete;
    NotificationSubscription& operator=(const NotificationSubscription&) = delete;
    ~NotificationSubscription();

    bool IsOwnThread() const { return std::this_thread::get_id() == thread.get_id(); }
    // True on the thread of any subscription, inside its callbacks; needs no lock.
    static bool IsSubscriptionThread();

    // Has the thread look at the folder at once and returns once a look that began after this
    // call has ended, its callbacks included (or the subscription is stopping). Not to be called
    // on the subscription's own thread.
    void LookNow();

    static constexpr std::chrono::milliseconds kPollInterval{200};

private:
    void Run();
    void Poll();
    std::map<std::string, SimulatedDevice*> DevicesPresent();
    void Announce(SimulatedDevice* device, uint32_t message);

    std::filesystem::path folder;
    DeviceRegistry& registry;
    AMDeviceNotificationCallback callback;
    void* context;
    std::map<std::string, SimulatedDevice*> announced;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable looked;
    bool stopping = false;
    std::uint64_t looksAsked = 0;  // guarded by lock, like the two below
    std::uint64_t looksDone = 0;   // the looks asked for by then have been made
    std::thread thread;
};

}  // namespace StandIn
