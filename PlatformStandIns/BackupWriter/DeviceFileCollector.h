#pragma once
// Lists what a backup of a simulated device holds: the camera roll of its media file system in
// "CameraRollDomain" and every file below Domains/<domain>/ in that domain.
#include "PlatformStandIns/BackupWriter/BackupFile.h"

#include <filesystem>
#include <vector>

namespace StandIn {

// Folders and regular files, sorted by domain and path, each with its identifier. Links and
// special files are left out, so nothing outside the device folder is ever read. Throws
// BackupWriteError: DeviceUnreadable when a folder cannot be listed, BadRequest when two
// sources give the same domain and path.
std::vector<BackupFile> CollectBackupFiles(const std::filesystem::path& deviceDir);

} // namespace StandIn
