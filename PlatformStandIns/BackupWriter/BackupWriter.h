#pragma once
// Writes a simulated device's backup laid out the way the device's backup tool lays it out:
// <backup root>/<UDID>/ with the stored files named by their identifiers, Manifest.db (iOS 10
// and later, stored files in sub-folders named by the identifier's first two digits) or
// Manifest.mbdb (earlier versions, a flat folder), and Info.plist, Manifest.plist and
// Status.plist.
#include "PlatformStandIns/BackupWriter/BackupFile.h"
#include "PlatformStandIns/BackupWriter/BackupWriteResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace StandIn {

struct BackupRequest {
    std::filesystem::path deviceDir;   // the simulated device folder
    std::filesystem::path backupRoot;  // the backup of the device goes to <backupRoot>/<UDID>/
    std::string productVersion;        // the device's iOS version, e.g. "14.4"
};

class BackupWriter {
public:
    // Called with 0 to 100, rising, never the same value twice.
    using Progress = std::function<void(int percent)>;

    explicit BackupWriter(Progress progress = {}) : progress_(std::move(progress)) {}

    // The backup is written into a fresh folder beside its final place and only then put in
    // place, so a failure at any point leaves an earlier backup of the device untouched and
    // no partial one behind.
    BackupWriteResult Write(const BackupRequest& request);

    // The major number of a version text ("14.4" gives 14); nothing for a text that does not
    // start with digits.
    static std::optional<int> MajorVersion(const std::string& productVersion);

private:
    void WriteBackup(const BackupRequest& request);
    void StoreFiles(const std::filesystem::path& stagingDir, std::vector<BackupFile>& files, bool hasManifestDb);
    void ReportBytes(std::uint64_t done, std::uint64_t total);
    void Report(int percent);

    Progress progress_;
    int lastPercent_ = -1;
};

} // namespace StandIn
