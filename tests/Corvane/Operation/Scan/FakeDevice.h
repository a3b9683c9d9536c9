#pragma once
// A device that is only its information: enough for the scanner steps that read the device's
// version, without a connection, files or a backup. Tests may give it a backup of their own.
#include "Corvane/Device/Apple/AFCFileSystem.h"
#include "Corvane/Device/Apple/MobileDevice.h"

namespace Corvane::ScanTests {

class FakeDevice : public MobileDevice {
public:
    AMDeviceRef GetAMDevice() const override { return nullptr; }
    DEVICE_STATE GetState() const override { return state; }
    AFCFileSystem& GetFileSystem() override { return files; }
    BackupManifest* GetBackupManifest(const std::atomic<bool>* /*stop*/ = nullptr) override { return nullptr; }

private:
    AMDeviceRef amDevice = nullptr;
    DEVICE_STATE state = DS_NEW;
    AFCFileSystem files{amDevice, state};
};

} // namespace Corvane::ScanTests
