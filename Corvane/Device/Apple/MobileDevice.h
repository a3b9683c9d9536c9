#pragma once
// A device as the rest of the engine and the program see it: an opaque, reference-counted handle
// with the device's information, its state, its files and its backup.
#include <atomic>

#include "Corvane/Device/Apple/DeviceInfo.h"
#include "Corvane/Device/Apple/DeviceState.h"
#include "Corvane/Device/Apple/RefBase.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

namespace Corvane {

class AFCFileSystem;
class BackupManifest;

class MobileDevice : public RefBase {
public:
    // The Apple device reference; identifies the device in removal notifications.
    virtual AMDeviceRef GetAMDevice() const = 0;
    // The outcome of the device's attach.
    virtual DEVICE_STATE GetState() const = 0;
    // The device's files; usable for the device's life.
    virtual AFCFileSystem& GetFileSystem() = 0;
    // The manifest of the device's backup as it is on disk now, or null when there is none.
    // The device owns it; the pointer stays valid until a later call finds the backup changed.
    // A read during which `stop` (when given) becomes true is given up and gives null; the next
    // call reads again. Not to be called for one device from two threads at once.
    virtual BackupManifest* GetBackupManifest(const std::atomic<bool>* stop = nullptr) = 0;

    DeviceInfo info;

protected:
    MobileDevice() = default;
    ~MobileDevice() override = default;
};

} // namespace Corvane
