#pragma once
// Holds the one reference of a device made by a test and releases it at the end.
#include "Corvane/Device/Apple/AppleDevice.h"

#include <memory>

namespace Corvane {

struct DeviceReleaser {
    void operator()(AppleDevice* device) const { device->Release(); }
};
using DeviceHandle = std::unique_ptr<AppleDevice, DeviceReleaser>;

inline DeviceHandle MakeDevice(AMDeviceRef amDevice = nullptr)
{
    return DeviceHandle(new AppleDevice(amDevice));
}

} // namespace Corvane
