#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "PlatformStandIns/MobileDevice/DevicePlistFile.h"

namespace StandIn {

// One simulated device: a folder whose device.plist describes it and whose Media folder is its
// media file system. Every call reads the folder as it is at that moment; a device whose folder
// went away, or that was announced as removed, fails its calls.
//
// device.plist keys: "UDID" (string), "InterfaceType" (integer, default 1), "Paired" (boolean,
// default true), "Values" (lockdown domain -> key -> value; domain "" for calls without domain),
// "Results" (call name, or "AMDeviceStartService:" + service name -> the code that call returns
// instead of doing its work), "UnplugAt" (string: an AFC path whose opening first unplugs the
// device by deleting its folder, so that an unplug lands at a known step of the caller).
class SimulatedDevice {
public:
    explicit SimulatedDevice(std::filesystem::path deviceFolder);

    const std::filesystem::path& Folder() const { return folder; }
    std::filesystem::path MediaFolder() const { return folder / "Media"; }

    void MarkGone() { gone = true; }
    bool IsGone() const { return gone; }

    // The code a call must answer instead of doing its work: the device is gone or unreadable,
    // or its "Results" name the call. Nothing when the call may go ahead.
    std::optional<uint32_t> CodeInsteadOf(std::string_view call);
    // Only the "Results" entry for the call.
    std::optional<uint32_t> ResultFor(std::string_view call);

    std::optional<std::string> Udid();
    // Deletes the device's folder when "UnplugAt" names this path.
    void UnplugOnOpening(std::string_view path);
    int32_t InterfaceType();
    bool IsPaired();

    uint32_t Connect();
    uint32_t Disconnect();
    uint32_t Pair();
    uint32_t ValidatePairing();
    uint32_t StartSession();
    uint32_t StopSession();
    uint32_t RequireSession();

    // A copy of the lockdown value (the whole domain when the key is absent), or empty when the
    // device has no such value or is not connected.
    Corvane::PlistOwner CopyValue(const std::optional<std::string>& domain, const std::optional<std::string>& key);

private:
    plist_t Entry(std::string_view key);
    std::optional<std::string> StringEntry(std::string_view key);
    bool PairedLocked();

    std::filesystem::path folder;
    std::atomic<bool> gone{false};
    std::mutex lock;
    DevicePlistFile description;
    bool connected = false;
    bool inSession = false;
};

}  // namespace StandIn
