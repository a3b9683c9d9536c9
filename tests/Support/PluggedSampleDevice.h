#pragma once
// The sample device plugged into a simulated installation of the stand-in libraries: made under
// an identity of the test's own (so that backups and work folders of tests running side by side
// never meet), the libraries bound, and the device that the library announces handed over.
// The destructor ends the subscription, unloads the libraries and removes the device's backup.
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"
#include "tests/Support/FirstArrival.h"
#include "tests/Support/SimInstall.h"

#include <filesystem>
#include <string>

namespace Corvane {

class PluggedSampleDevice {
public:
    struct Identity {
        std::string udid;
        std::string serialNumber;    // empty: the sample device's own
        std::string refusedService;  // a service whose start the device refuses; empty: none
    };

    PluggedSampleDevice() = default;
    ~PluggedSampleDevice();
    PluggedSampleDevice(const PluggedSampleDevice&) = delete;
    PluggedSampleDevice& operator=(const PluggedSampleDevice&) = delete;

    // Reports a fatal test failure when a step fails; check with ASSERT_NO_FATAL_FAILURE.
    void Plug(const Identity& identity);

    AMDeviceRef AmDevice() const { return amDevice_; }
    // The device's folder: device.plist, its media below "Media/".
    const std::filesystem::path& DeviceDir() const { return deviceDir_; }
    const SimInstall& Install() const { return install_; }

private:
    SimInstall install_;
    std::string udid_;
    std::filesystem::path deviceDir_;
    FirstArrival arrivals_;
    AMDeviceNotificationRef subscription_ = nullptr;
    AMDeviceRef amDevice_ = nullptr;
};

} // namespace Corvane
