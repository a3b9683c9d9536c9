#pragma once
// A device object whose backup lies where the engine looks for it: below the program folder's
// backup root, in a folder named by a device identifier unique to the test. The backup folder
// and the device's work folder are removed when the test ends.
#include <filesystem>
#include <memory>
#include <string>

#include "Corvane/Device/Apple/AppleDevice.h"

namespace Corvane::ScanTests {

class ProgramFolderDevice {
public:
    // A device with the given identifier and serial number; unique ones when they are empty.
    explicit ProgramFolderDevice(const CVersion& version, std::string udid = {}, std::string serialNumber = {});
    ~ProgramFolderDevice();
    ProgramFolderDevice(const ProgramFolderDevice&) = delete;
    ProgramFolderDevice& operator=(const ProgramFolderDevice&) = delete;

    AppleDevice* get() const { return device_; }
    const std::string& Udid() const { return udid_; }
    // Where the engine expects this device's backup.
    std::filesystem::path BackupDir() const;
    std::filesystem::path BackupRoot() const;

private:
    AppleDevice* device_;
    std::string udid_;
};

} // namespace Corvane::ScanTests
