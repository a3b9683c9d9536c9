#pragma once

#include <filesystem>

#include "PlatformStandIns/MobileDevice/AfcConnection.h"
#include "PlatformStandIns/MobileDevice/DeviceRegistry.h"
#include "PlatformStandIns/MobileDevice/HandleTable.h"
#include "PlatformStandIns/MobileDevice/NotificationSubscription.h"
#include "PlatformStandIns/MobileDevice/ServiceConnection.h"

namespace StandIn {

// Everything the loaded library holds: its devices and every handle it has handed out. Lives
// until the library is unloaded; the subscriptions are declared last, so their threads stop
// before anything they use goes away.
class MobileDeviceLibrary {
public:
    static MobileDeviceLibrary& Instance();

    // "Devices" beside the library's own file: the folder whose sub-folders are the devices.
    const std::filesystem::path& DevicesFolder() const { return devicesFolder; }

    DeviceRegistry devices;
    HandleTable<ServiceConnection> services;
    HandleTable<AfcConnection> afcConnections;
    HandleTable<AfcDirectory> directories;
    HandleTable<AfcFileInfo> fileInfos;
    HandleTable<AfcFile> files;
    HandleTable<NotificationSubscription> subscriptions;

private:
    MobileDeviceLibrary();

    std::filesystem::path devicesFolder;
};

}  // namespace StandIn
