#include "ZOVed/Engine/DeviceRegistry.h"

#include "Corvane/Operation/Scan/Records/DeviceInfoMapReader.h"
#include "ZOVed/Common/DeviceText.h"
#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/Engine/EngineApi.h"
#include "ZOVed/Engine/EngineBuffer.h"

#include <algorithm>
#include <cstdint>

namespace ZOVed {

std::vector<SHOW_DEVICE_INFO> g_DevicesVector;
std::atomic<void*> g_pCurrentDevice{nullptr};
std::atomic<QObject*> g_WinHdl_NotifySubscribed{nullptr};
std::mutex s_mutDevicesLock;

namespace {

// The registry's entry for the handle; call with the lock held.
std::vector<SHOW_DEVICE_INFO>::iterator FindEntry(void* device)
{
    return std::find_if(g_DevicesVector.begin(), g_DevicesVector.end(),
                        [device](const SHOW_DEVICE_INFO& entry) { return entry.device == device; });
}

// Runs `action` on the device's entry under the lock; false, without running it, when the device
// is null or not listed.
template <typename Action>
bool WithListedEntry(void* device, Action action)
{
    if (device == nullptr) {
        return false;
    }
    const std::lock_guard guard(s_mutDevicesLock);
    const auto entry = FindEntry(device);
    if (entry == g_DevicesVector.end()) {
        return false;
    }
    action(*entry);
    return true;
}

void PostDeviceMessage(ProgramMessage message, void* device)
{
    PostProgramEvent(g_WinHdl_NotifySubscribed.load(),
                     std::make_unique<ProgramEvent>(message, reinterpret_cast<std::uintptr_t>(device)));
}

// The device's information, read with the engine's own strict reader: a buffer that is cut off,
// names a key twice or holds anything behind its last entry gives none at all, rather than the
// part of it that happened to read.
DeviceInfoMap FetchDeviceInfo(void* device)
{
    if (Lib_GetDeviceInfoMap == nullptr) {
        return {};
    }
    const EngineBuffer buffer(Lib_GetDeviceInfoMap(device));
    const auto entries = Corvane::ReadDeviceInfoMap(buffer.Content());
    return entries ? DeviceInfoMap(entries->begin(), entries->end()) : DeviceInfoMap();
}

} // namespace

QString SHOW_DEVICE_INFO::QueryInfo(const std::string& key) const
{
    const auto found = infos.find(key);
    return found == infos.end() ? QString() : DeviceText(found->second);
}

std::vector<SHOW_DEVICE_INFO> g_GetDevicesVectorThreadSafe()
{
    const std::lock_guard guard(s_mutDevicesLock);
    return g_DevicesVector;
}

bool g_GetDeviceInfo(void* device, SHOW_DEVICE_INFO& out)
{
    return WithListedEntry(device, [&out](const SHOW_DEVICE_INFO& entry) { out = entry; });
}

bool g_GetCurrentDeviceInfo(SHOW_DEVICE_INFO& out)
{
    return g_GetDeviceInfo(g_pCurrentDevice.load(), out);
}

bool g_SetCurrentDevice(void* device, SHOW_DEVICE_INFO* out)
{
    return WithListedEntry(device, [device, out](const SHOW_DEVICE_INFO& entry) {
        g_pCurrentDevice = device;
        if (out != nullptr) {
            *out = entry;
        }
    });
}

void g_Async_On_Decice_Connected(void* device)
{
    const std::lock_guard guard(s_mutDevicesLock);
    if (FindEntry(device) != g_DevicesVector.end()) {
        return;
    }
    SHOW_DEVICE_INFO entry;
    entry.device = device;
    entry.infos = FetchDeviceInfo(device);
    // A device that tells no serial number is never shown; the engine still lists it.
    if (entry.QueryInfo("SerialNumber").isEmpty()) {
        return;
    }
    g_DevicesVector.push_back(std::move(entry));
    if (g_pCurrentDevice.load() == nullptr) {
        g_pCurrentDevice = device;
    }
    PostDeviceMessage(WM_DEVICE_CONNECTED, device);
}

void g_Async_On_Decice_Disconnected(void* device)
{
    const std::lock_guard guard(s_mutDevicesLock);
    const auto entry = FindEntry(device);
    if (entry == g_DevicesVector.end()) {
        return;
    }
    g_DevicesVector.erase(entry);
    if (g_pCurrentDevice.load() == device) {
        g_pCurrentDevice = g_DevicesVector.empty() ? nullptr : g_DevicesVector.front().device;
    }
    PostDeviceMessage(WM_DEVICE_DISCONNECTED, device);
}

} // namespace ZOVed
