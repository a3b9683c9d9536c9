#pragma once
// Manifest.db, the manifest of backups of devices on iOS 10 and later.
#include "PlatformStandIns/BackupWriter/BackupFile.h"

#include <filesystem>
#include <vector>

namespace StandIn {

// Row flags of the Files table.
inline constexpr int kManifestFlagFile = 1;
inline constexpr int kManifestFlagFolder = 2;

// Creates the database with one row per file and folder. Throws on any SQLite failure.
void WriteManifestDb(const std::filesystem::path& path, const std::vector<BackupFile>& files);

} // namespace StandIn
