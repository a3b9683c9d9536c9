#pragma once

#include <filesystem>

#include "PlatformStandIns/MobileDevice/HandleTable.h"
#include "PlatformStandIns/MobileDevice/SimulatedDevice.h"

namespace StandIn {

// Every device the library has announced. A removed device stays here, marked gone, until the
// library is unloaded: the engine may still hold its reference and call it, and such a call must
// fail rather than touch freed memory.
class DeviceRegistry {
public:
    // The device plugged in from this folder: the one made for it earlier unless that one is
    // gone, else a new one.
    SimulatedDevice* DeviceFor(const std::filesystem::path& folder);
    // The device behind a reference, or null for a reference the library never handed out.
    SimulatedDevice* Find(const void* reference) const { return devices.Find(reference); }

private:
    std::mutex lock;
    HandleTable<SimulatedDevice> devices;
};

}  // namespace StandIn
