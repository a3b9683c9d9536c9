#pragma once
// The information block of a device: its identity and state values, read once from the device
// during its attach and only read afterwards (so QueryInfo takes no lock).
#include "Corvane/Device/Apple/CVersion.h"
#include "Corvane/Device/Apple/DeviceModel.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Corvane {

// Device information by key ("DeviceName", "SerialNumber", "Device UUID", ...).
using DeviceInfoMap = std::unordered_map<std::string, std::u16string>;

// The key of the device's identifier, which names its backup folder and tells a device that
// arrives again from a new one.
inline const std::string kDeviceUuidKey = "Device UUID";

class DeviceInfo {
public:
    DeviceInfoMap infos;
    std::int64_t mobileApplicationUsage = 0;
    std::int64_t totalDataAvailable = 0;
    std::int64_t totalDataCapacity = 0;
    std::int64_t totalDiskCapacity = 0;
    std::int64_t totalSystemAvailable = 0;
    std::int64_t totalSystemCapacity = 0;
    bool batteryIsCharging = false;
    std::int64_t batteryCurrentCapacity = 0;
    bool supportsWifiSyncing = false;
    bool supportsAirTraffic = false;
    bool collected = false;
    CVersion productVersion;
    DEVICE_CLASS deviceClass = DC_NONE;
    std::int32_t modelCode = 0;
    AMDeviceRef amDevice = nullptr;

    // Reads the device's values; called once, inside an open lockdown session. Absent values
    // are not errors: texts are left out, numbers read 0.
    void Collect(AMDeviceRef device);

    // The value stored under key, or an empty text.
    std::u16string QueryInfo(const std::string& key) const;

private:
    // Stores the device's text value of key under key when it is not empty.
    void StoreValue(const char* key, const char* domain = nullptr);
    bool QueryFlag(const char* domain, const char* key) const;
    void StoreNumber(const char* key, std::int64_t value);
};

} // namespace Corvane
