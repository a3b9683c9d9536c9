#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "Corvane/Common/PlistOwner.h"
#include "tests/Support/SimInstall.h"

// Builds a simulated device folder outside the installation and plugs it in by moving it whole
// into Devices/, so that the library never sees a half-written device.
class DeviceFolderBuilder {
public:
    DeviceFolderBuilder(const SimInstall& install, const std::string& folderName);

    DeviceFolderBuilder& Set(const char* key, plist_t value);
    // A lockdown value; domain "" holds the values asked for without a domain.
    DeviceFolderBuilder& Value(const std::string& domain, const std::string& key, plist_t value);
    DeviceFolderBuilder& Result(const std::string& call, uint32_t code);

    // Media/ of the device, to fill before plugging it in.
    std::filesystem::path Media() const { return staging / "Media"; }
    // Writes device.plist and moves the folder into Devices/; returns where it is now.
    std::filesystem::path PlugIn();
    // Moves the folder out of Devices/ again.
    void Unplug();

private:
    plist_t Dictionary(plist_t parent, const std::string& key);

    std::filesystem::path staging;
    std::filesystem::path plugged;
    Corvane::PlistOwner description;
};
