#pragma once
// The simulated devices the backup tool can reach: the folders of Devices/ beside the tool,
// each with its device.plist, and what a device's "Backup" dictionary asks of the tool.
#include <filesystem>
#include <optional>
#include <string>

namespace StandIn {

// Ways a device can make the tool misbehave, for tests.
struct BackupToolKnobs {
    std::optional<std::string> errorCode;  // "ErrorCode": sent as the error text; no backup
    int stepMillis = 0;                    // "StepMillis": pause after each progress message
    std::optional<int> dieAtPercent;       // "DieAtPercent": the tool ends without a closing message
    std::optional<int> stallAtPercent;     // "StallAtPercent": the tool sends nothing more
    bool awaitUnplug = false;              // "AwaitUnplug": after its first progress message the
                                           // tool waits until the device is unplugged, then goes on
    bool binaryReply = false;              // "BinaryReply": messages as binary property lists
    int oversizedReplies = 0;              // "OversizedReply": true or a count of 5001-byte messages
                                           // sent before the closing one
};

struct SimulatedDeviceFolder {
    std::filesystem::path folder;
    std::string name;            // the lockdown value "DeviceName", else the device's UDID
    std::string productVersion;  // the lockdown value "ProductVersion"
    BackupToolKnobs knobs;
};

// The device of `devicesDir` whose device.plist names `udid`; nothing when none does.
std::optional<SimulatedDeviceFolder> FindSimulatedDevice(const std::filesystem::path& devicesDir,
                                                         const std::string& udid);

} // namespace StandIn
