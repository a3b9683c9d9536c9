#include "Corvane/Api/MobileDeviceManager.h"

#include "Corvane/Api/DeviceDirItemsBuffer.h"
#include "Corvane/Api/DeviceInfoMapBuffer.h"
#include "Corvane/Api/GuiCallbackSlot.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Device/Apple/AFCFileSystem.h"
#include "Corvane/Device/Apple/AppleDevice.h"
#include "Corvane/Device/Apple/LockdownSession.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace Corvane {

namespace {

// The handle the program sees: the device as a MobileDevice, untyped.
void* HandleOf(AppleDevice* device)
{
    return static_cast<MobileDevice*>(device);
}

// Holds the creator's reference of a device until the list takes it over.
struct DeviceReleaser {
    void operator()(AppleDevice* device) const { device->Release(); }
};
using NewDevice = std::unique_ptr<AppleDevice, DeviceReleaser>;

} // namespace

MobileDeviceManager::~MobileDeviceManager()
{
    ReleaseAll();
}

bool MobileDeviceManager::StartListening()
{
    if (listening.exchange(true)) {
        return true;
    }
    // Listening before subscribing: the library announces a device already plugged in once, on
    // its own thread, and may do so before the subscription call returns.
    if (AppleApi.AMDeviceNotificationSubscribe(&MobileDeviceManager::OnDeviceNotification, 0, 0, this,
                                               &notification) != 0) {
        listening = false;
        return false;
    }
    return true;
}

void MobileDeviceManager::StopListening()
{
    listening = false;
    if (AppleApi.AMDeviceNotificationUnsubscribe == nullptr) {
        return;  // Apple's libraries were never bound
    }
    const AppleCode code = AppleApi.AMDeviceNotificationUnsubscribe(notification);
    if (code != 0) {
        Log::Error("%s return error code = %d", "AMDeviceNotificationUnsubscribe", code);
    }
    notification = nullptr;
}

void MobileDeviceManager::OnDeviceNotification(const AMDeviceNotificationInfo* info, void* context)
{
    auto* manager = static_cast<MobileDeviceManager*>(context);
    if (info == nullptr || manager == nullptr || !manager->listening) {
        return;
    }
    // Nothing may be thrown back into Apple's library.
    try {
        switch (info->message) {
        case kAMDeviceArrived:
            manager->HandleDeviceConnected(*info);
            break;
        case kAMDeviceRemoved:
            manager->HandleDeviceDisconnected(*info);
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        Log::Error("OnDeviceNotification: %s", error.what());
    } catch (...) {
        Log::Error("OnDeviceNotification: unknown exception");
    }
}

template <typename Match>
AppleDevice* MobileDeviceManager::RemoveFirst(Match matches)
{
    const auto found = std::find_if(devices.begin(), devices.end(), matches);
    if (found == devices.end()) {
        return nullptr;
    }
    AppleDevice* device = *found;
    devices.erase(found);
    return device;
}

void MobileDeviceManager::HandleDeviceConnected(const AMDeviceNotificationInfo& info)
{
    NewDevice device(new AppleDevice(info.device));
    // Attaching talks to the device and takes long; no one else can reach the device yet. A
    // failed attach is listed as well: the device's state tells the outcome.
    device->Attach(this);
    const std::u16string udid = device->info.QueryInfo(kDeviceUuidKey);

    AppleDevice* replaced = nullptr;
    {
        const std::lock_guard guard(lock);
        // Room first, so that a replaced device is never taken out of a list that then fails to grow.
        devices.reserve(devices.size() + 1);
        if (!udid.empty()) {
            replaced = RemoveFirst([&](AppleDevice* listed) { return listed->info.QueryInfo(kDeviceUuidKey) == udid; });
        }
        devices.push_back(device.get());
    }
    AppleDevice* added = device.release();
    if (replaced != nullptr) {
        AnnounceRemoval(replaced);
    }
    if (const auto connected = LoadSlot(callbacks.pfnOnDeviceConnected)) {
        connected(HandleOf(added));
    }
}

void MobileDeviceManager::HandleDeviceDisconnected(const AMDeviceNotificationInfo& info)
{
    AppleDevice* removed = nullptr;
    {
        const std::lock_guard guard(lock);
        removed = RemoveFirst([&](AppleDevice* listed) { return listed->GetAMDevice() == info.device; });
    }
    if (removed != nullptr) {
        AnnounceRemoval(removed);
    }
}

void MobileDeviceManager::AnnounceRemoval(AppleDevice* device)
{
    if (const auto disconnected = LoadSlot(callbacks.pfnOnDeviceDisconnected)) {
        disconnected(HandleOf(device));
    }
    device->Release();
}

void MobileDeviceManager::ReleaseAll()
{
    std::vector<AppleDevice*> released;
    {
        const std::lock_guard guard(lock);
        released.swap(devices);
    }
    for (AppleDevice* device : released) {
        device->Release();
    }
}

AppleDevice* MobileDeviceManager::FindListed(const void* handle) const
{
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](AppleDevice* listed) { return HandleOf(listed) == handle; });
    return found == devices.end() ? nullptr : *found;
}

ScopedDeviceRef MobileDeviceManager::AcquireListedDevice(const void* handle)
{
    const std::lock_guard guard(lock);
    return ScopedDeviceRef(FindListed(handle));
}

void* MobileDeviceManager::GetDeviceInfoMap(const void* handle)
{
    const std::lock_guard guard(lock);
    const AppleDevice* device = FindListed(handle);
    return device == nullptr ? nullptr : SaveStrMapToBuf(device->info.infos);
}

void* MobileDeviceManager::GetItemsOfDeviceDir(const void* handle, const std::string& folder)
{
    // Held over the whole listing, so the device cannot be released half-way through it.
    const std::lock_guard guard(lock);
    AppleDevice* device = FindListed(handle);
    if (device == nullptr) {
        return nullptr;
    }
    // The listing goes on without a session too: a folder that cannot be read is listed as empty.
    LockdownSession session(device->GetAMDevice());
    session.Start();
    std::vector<DEVICE_FILE_INFO> items;
    device->GetFileSystem().GetItemsOfDir(MakeAFCDirPath(folder), LIST_ALL, items);
    return SaveDirItemsToBuf(items);
}

} // namespace Corvane
