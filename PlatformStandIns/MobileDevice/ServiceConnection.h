#pragma once

#include <string>

#include "PlatformStandIns/MobileDevice/SimulatedDevice.h"

namespace StandIn {

// A started device service: which device, which service.
class ServiceConnection {
public:
    ServiceConnection(SimulatedDevice& serviceDevice, std::string serviceName)
        : device(serviceDevice), name(std::move(serviceName))
    {
    }

    SimulatedDevice& Device() const { return device; }
    const std::string& Name() const { return name; }

private:
    SimulatedDevice& device;
    std::string name;
};

}  // namespace StandIn
