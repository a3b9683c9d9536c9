#pragma once

#include <condition_variable>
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
class NotificationSubscription {
public:
    NotificationSubscription(std::filesystem::path devicesFolder, DeviceRegistry& deviceRegistry,
                             AMDeviceNotificationCallback notify, void* notifyContext);
    NotificationSubscription(const NotificationSubscription&) = delete;
    NotificationSubscription& operator=(const NotificationSubscription&) = delete;
    ~NotificationSubscription();

    bool IsOwnThread() const { return std::this_thread::get_id() == thread.get_id(); }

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
    bool stopping = false;
    std::thread thread;
};

}  // namespace StandIn
