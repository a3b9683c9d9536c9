#pragma once
// Info.plist, Manifest.plist and Status.plist: what the backup says about itself and its device.
#include "PlatformStandIns/BackupWriter/DeviceIdentity.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace StandIn {

struct BackupDescription {
    DeviceIdentity identity;
    std::string productVersion;
    bool hasManifestDb = false;  // the newer layout, with Manifest.db
    std::chrono::system_clock::time_point date;
};

// Writes the three files into the backup folder. Throws BackupWriteError (BackupUnwritable).
void WriteBackupPlists(const std::filesystem::path& backupDir, const BackupDescription& backup);

} // namespace StandIn
