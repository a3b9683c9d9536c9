#pragma once
// One Apple handheld announced by Apple's device library: attached once on arrival, then used
// for its information, its files over AFC and its local backup.
#include "Corvane/Device/Apple/AFCFileSystem.h"
#include "Corvane/Device/Apple/BackupFilesStamp.h"
#include "Corvane/Device/Apple/DeviceState.h"
#include "Corvane/Device/Apple/MobileDevice.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

#include <cstdint>
#include <memory>

namespace Corvane {

class BackupManifest;
class MobileDeviceManager;

class AppleDevice : public MobileDevice {
public:
    // The device reference comes from the arrival notification; it is neither retained nor
    // released here.
    explicit AppleDevice(AMDeviceRef device);

    AMDeviceRef GetAMDevice() const override;
    DEVICE_STATE GetState() const override;
    AFCFileSystem& GetFileSystem() override;
    BackupManifest* GetBackupManifest(const std::atomic<bool>* stop = nullptr) override;

    // Connects, pairs when needed, reads the device's information and leaves the device
    // disconnected with its AFC connection open. Runs once; true only when fully attached.
    bool Attach(MobileDeviceManager* manager);
    // 0, or the first failing Apple code (-3 when the AFC service kind is unknown).
    AppleCode Setup();

private:
    ~AppleDevice() override;

    // Inside one lockdown session, ended as this returns: opens the AFC connection, reads the
    // device's information and starts the notification-proxy service. 0, or the failing code.
    AppleCode StartServices();

    std::int32_t interfaceType = -1;
    DEVICE_STATE state = DS_NEW;
    AMDeviceRef amDevice = nullptr;
    AMDServiceConnectionRef notifyProxyConn = nullptr;
    MobileDeviceManager* pManager = nullptr;
    std::unique_ptr<BackupManifest> pBackup;
    BackupFilesStamp backupStamp;  // the manifest files as they were when pBackup was read
    // Files on the device; opened by Setup and kept for the device's life.
    AFCFileSystem afc;
};

// Listener of the notification-proxy connection; the engine acts on none of its notifications.
void OnProxyNotification(CFStringRef name, void* context);

} // namespace Corvane
