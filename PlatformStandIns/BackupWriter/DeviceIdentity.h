#pragma once
// The lockdown values of a simulated device that a backup records about it.
#include <filesystem>
#include <string>

namespace StandIn {

struct DeviceIdentity {
    std::string udid;
    std::string deviceName;
    std::string serialNumber;
    std::string productType;
    std::string buildVersion;
};

// Reads device.plist of a device folder. Throws BackupWriteError: DeviceUnreadable when the
// file is missing or not a property list, BadRequest when its UDID cannot name a folder.
DeviceIdentity ReadDeviceIdentity(const std::filesystem::path& deviceDir);

// True for a UDID that names exactly one folder below the backup root: non-empty, letters,
// digits and '-' only, so no separator or ".." can lead out of the root.
bool IsSafeUdid(const std::string& udid);

} // namespace StandIn
