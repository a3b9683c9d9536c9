#pragma once
// The engine's list of attached devices. Apple's device library reports arrivals and removals
// on a thread of its own; the manager attaches each arrival, keeps at most one device per
// "Device UUID" and tells the program through GUI_CALLBACKS, always with no lock of its own held,
// so a callback may call the engine back. It also answers the exports' device queries.
//
// The list holds one reference per device. Whoever uses a device outside the list's lock (a scan,
// an export) holds a reference of its own, taken under the lock, so a device removed meanwhile
// lives until that use ends.
#include "Corvane/Api/GuiCallbacks.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"
#include "Corvane/Operation/Scan/ScopedDeviceRef.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {

class AppleDevice;

class MobileDeviceManager {
public:
    MobileDeviceManager() = default;
    // Releases the devices still listed (ReleaseAll).
    ~MobileDeviceManager();
    MobileDeviceManager(const MobileDeviceManager&) = delete;
    MobileDeviceManager& operator=(const MobileDeviceManager&) = delete;

    // Subscribes to Apple's device notifications once; true while subscribed. A failed
    // subscription leaves the manager not listening, and a later call tries again.
    bool StartListening();
    // Drops every later notification and ends the subscription; once this returns, no
    // notification handler runs. A failed unsubscription is logged.
    void StopListening();

    // The callback subscribed with Apple's library, with the manager as its context; acts only
    // while listening.
    static void OnDeviceNotification(const AMDeviceNotificationInfo* info, void* context);
    void HandleDeviceConnected(const AMDeviceNotificationInfo& info);
    void HandleDeviceDisconnected(const AMDeviceNotificationInfo& info);

    // Releases every listed device without telling the program and empties the list.
    void ReleaseAll();

    // A reference to the listed device that the handle names; empty when it names none.
    ScopedDeviceRef AcquireListedDevice(const void* handle);

    // The device's information map as a DeviceInfoMapBuffer; null for a handle not listed.
    void* GetDeviceInfoMap(const void* handle);
    // The entries of a device folder (UTF-8) as a DeviceDirItemsBuffer; null for a handle not
    // listed. A folder that cannot be read gives a buffer with no entries.
    void* GetItemsOfDeviceDir(const void* handle, const std::string& folder);

    // The program's callbacks; every slot null until the program fills it.
    GUI_CALLBACKS callbacks{};

private:
    // The listed device with this handle, or null; the caller holds `lock`.
    AppleDevice* FindListed(const void* handle) const;
    // Removes and returns the first listed device that `matches`, or null; the caller holds `lock`.
    template <typename Match>
    AppleDevice* RemoveFirst(Match matches);
    // Tells the program that the device is gone, then drops the list's reference to it.
    void AnnounceRemoval(AppleDevice* device);

    // Read on Apple's notification thread, written by the exports' threads.
    std::atomic<bool> listening{false};
    AMDeviceNotificationRef notification = nullptr;
    std::mutex lock;                    // guards `devices`; never held while a callback runs
    std::vector<AppleDevice*> devices;  // oldest first
};

} // namespace Corvane
