#include "PlatformStandIns/MobileDevice/DeviceRegistry.h"

namespace StandIn {

SimulatedDevice* DeviceRegistry::DeviceFor(const std::filesystem::path& folder)
{
    // Two subscriptions may ask for the same new folder at once; only one device may come of it.
    const std::lock_guard guard(lock);
    SimulatedDevice* present = devices.FindIf(
        [&folder](const SimulatedDevice& device) { return device.Folder() == folder && !device.IsGone(); });
    return present != nullptr ? present : devices.Add(std::make_unique<SimulatedDevice>(folder));
}

}  // namespace StandIn
