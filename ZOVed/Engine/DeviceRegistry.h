#pragma once
// The program's device registry: one entry per connected device that has a serial number, in
// order of arrival, and the current device. The engine writes it through the two callbacks on
// its notification thread; the interface thread reads it only through the copying accessors.
// Lock order: s_mutDevicesLock first, then the engine's device-list lock (the arrival callback
// asks the engine for the device's information while it holds the registry).
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZOVed {

// A device's information as the engine hands it over: 8-bit keys ("DeviceName", "SerialNumber",
// ...) to UTF-16 values.
using DeviceInfoMap = std::unordered_map<std::string, std::u16string>;

struct SHOW_DEVICE_INFO {
    void* device = nullptr;  // the engine's device handle: compared, stored, passed back, never read
    DeviceInfoMap infos;

    // The key's value, or an empty text when the key is absent.
    QString QueryInfo(const std::string& key) const;
};

extern std::vector<SHOW_DEVICE_INFO> g_DevicesVector;
// Written only under s_mutDevicesLock, always to a listed handle or null; read freely.
extern std::atomic<void*> g_pCurrentDevice;
// The main window, which receives WM_DEVICE_CONNECTED and WM_DEVICE_DISCONNECTED; null until it
// sets itself, before it copies the registry.
extern std::atomic<QObject*> g_WinHdl_NotifySubscribed;
extern std::mutex s_mutDevicesLock;

std::vector<SHOW_DEVICE_INFO> g_GetDevicesVectorThreadSafe();
// False when `device` is null or not listed; `out` is then untouched.
bool g_GetDeviceInfo(void* device, SHOW_DEVICE_INFO& out);
bool g_GetCurrentDeviceInfo(SHOW_DEVICE_INFO& out);
// Makes a listed device current and copies its entry into *out when given; false, with the
// current device unchanged, when `device` is null or not listed.
bool g_SetCurrentDevice(void* device, SHOW_DEVICE_INFO* out = nullptr);

// The engine's device callbacks (GUI_CALLBACKS slots 6 and 7), called on its notification thread.
// They change the registry and post the matching message while holding the lock, so the main
// window sees arrivals and removals in the order the registry changed.
void g_Async_On_Decice_Connected(void* device);
void g_Async_On_Decice_Disconnected(void* device);

} // namespace ZOVed
