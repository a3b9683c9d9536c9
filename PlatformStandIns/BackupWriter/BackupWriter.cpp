/*
 * Turns a BackupRequest into a finished backup folder and reports rising percentages along the
 * way. Write resets the progress mark and converts any thrown error into a BackupWriteResult.
 * WriteBackup checks the version, reads the identity and collects the files. It then fills a
 * hidden staging folder with the stored files, the manifest and the plists before Publish renames
 * that folder to <backupRoot>/<UDID>. StoreFiles runs before either manifest writer and fills each
 * file's contentHash.
 */
#include "PlatformStandIns/BackupWriter/BackupWriter.h"

#include "PlatformStandIns/BackupWriter/BackupPlistWriter.h"
#include "PlatformStandIns/BackupWriter/DeviceFileCollector.h"
#include "PlatformStandIns/BackupWriter/DeviceIdentity.h"
#include "PlatformStandIns/BackupWriter/ManifestDbWriter.h"
#include "PlatformStandIns/BackupWriter/MbdbWriter.h"
#include "PlatformStandIns/BackupWriter/StoredFileCopier.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>

namespace StandIn {

namespace {

namespace fs = std::filesystem;

// Manifest.db replaced Manifest.mbdb with this iOS version.
constexpr int kFirstManifestDbVersion = 10;

[[noreturn]] void ThrowUnwritable(const std::string& what, const fs::path& path, const std::error_code& error)
{
    throw BackupWriteError(BackupWriteStatus::BackupUnwritable, what + " " + path.string() + ": " + error.message());
}

// Where a backup keeps the content of the file with this identifier.
fs::path StoredFilePath(const fs::path& backupDir, const std::string& fileId, bool hasManifestDb)
{
    // With Manifest.db, a file id starting with "3f" goes to <dir>/3f/<id>; the older layout keeps
    // every file directly in the backup folder.
    return hasManifestDb ? backupDir / fileId.substr(0, 2) / fileId : backupDir / fileId;
}

// A new, empty folder of its own beside the final backup folder (same file system, so it can
// be renamed into place).
fs::path MakeStagingDir(const fs::path& backupRoot, const std::string& udid)
{
    std::error_code error;
    fs::create_directories(backupRoot, error);
    if (error) {
        ThrowUnwritable("cannot create", backupRoot, error);
    }
    // mkdtemp replaces the six X's in place, so the buffer becomes the new folder's path. The
    // leading dot hides the folder, and the UDID ties it to its device.
    std::string pattern = (backupRoot / ("." + udid + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ThrowUnwritable("cannot create a folder in", backupRoot, std::error_code(errno, std::generic_category()));
    }
    return pattern;
}

// Puts the finished backup in place of an earlier one, which is only removed once the new one
// stands.
void Publish(const fs::path& stagingDir, const fs::path& backupDir)
{
    std::error_code error;
    const bool hadBackup = fs::symlink_status(backupDir, error).type() != fs::file_type::not_found;
    // The earlier backup is moved to the staging name plus ".old", e.g. ".abc-Q1w2e3.old", so it
    // stays hidden under the backup root.
    const fs::path earlier = stagingDir.string() + ".old";
    if (hadBackup) {
        fs::rename(backupDir, earlier, error);
        if (error) {
            ThrowUnwritable("cannot replace", backupDir, error);
        }
    }
    fs::rename(stagingDir, backupDir, error);
    if (error) {
        std::error_code ignored;
        if (hadBackup) {
            // If the new folder cannot be moved in, the earlier backup is moved back under its
            // name, and the error of the failed move is the one thrown.
            fs::rename(earlier, backupDir, ignored);
        }
        ThrowUnwritable("cannot create", backupDir, error);
    }
    // The new backup stands either way; a remnant of the earlier one that cannot be removed
    // lies hidden beside it, where the engine never looks.
    if (hadBackup) {
        fs::remove_all(earlier, error);
    }
}

} // namespace

std::optional<int> BackupWriter::MajorVersion(const std::string& productVersion)
{
    int major = 0;
    std::size_t digits = 0;
    for (char c : productVersion) {
        if (c < '0' || c > '9') {
            break;
        }
        // This check stops before major * 10 + 9 could exceed INT_MAX, so an overlong number gives
        // nothing.
        if (major > (std::numeric_limits<int>::max() - 9) / 10) {
            return std::nullopt;
        }
        major = major * 10 + (c - '0');
        ++digits;
    }
    // The digits must end the text or be followed by a dot: "14.4" and "14" give 14, while "14b",
    // ".5" and "" give nothing.
    const bool ends = digits == productVersion.size() || productVersion[digits] == '.';
    return digits > 0 && ends ? std::optional<int>(major) : std::nullopt;
}

BackupWriteResult BackupWriter::Write(const BackupRequest& request)
{
    lastPercent_ = -1;
    try {
        WriteBackup(request);
        return {};
    } catch (const BackupWriteError& error) {
        return {error.Status(), error.what()};
    } catch (const std::exception& error) {
        return {BackupWriteStatus::BackupUnwritable, error.what()};
    }
}

void BackupWriter::WriteBackup(const BackupRequest& request)
{
    const auto major = MajorVersion(request.productVersion);
    if (!major) {
        throw BackupWriteError(BackupWriteStatus::BadRequest, "unusable iOS version \"" + request.productVersion + "\"");
    }
    const bool hasManifestDb = *major >= kFirstManifestDbVersion;
    Report(0);
    BackupDescription description{ReadDeviceIdentity(request.deviceDir), request.productVersion, hasManifestDb,
                                  std::chrono::system_clock::now()};
    auto files = CollectBackupFiles(request.deviceDir);

    const fs::path stagingDir = MakeStagingDir(request.backupRoot, description.identity.udid);
    try {
        StoreFiles(stagingDir, files, hasManifestDb);
        if (hasManifestDb) {
            WriteManifestDb(stagingDir / "Manifest.db", files);
        } else {
            MbdbWriter::Write(stagingDir / "Manifest.mbdb", files);
        }
        WriteBackupPlists(stagingDir, description);
        Publish(stagingDir, request.backupRoot / description.identity.udid);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(stagingDir, ignored);
        throw;
    }
    Report(100);
}

void BackupWriter::StoreFiles(const fs::path& stagingDir, std::vector<BackupFile>& files, bool hasManifestDb)
{
    std::uint64_t total = 0;
    for (const auto& file : files) {
        total += file.size;
    }
    std::uint64_t done = 0;
    // The copier reports the bytes of the current file. Adding done, captured by reference and
    // raised after each copy, turns that into bytes of the whole backup.
    const StoredFileCopier copier([&](std::uint64_t copied) { ReportBytes(done + copied, total); });
    for (auto& file : files) {
        if (file.isFolder) {
            continue;
        }
        const fs::path target = StoredFilePath(stagingDir, file.fileId, hasManifestDb);
        std::error_code error;
        // create_directory leaves an existing folder alone without an error, so files whose ids
        // share their first two characters share one folder. In the flat layout the parent is the
        // staging folder itself.
        fs::create_directory(target.parent_path(), error);
        if (error) {
            ThrowUnwritable("cannot create", target.parent_path(), error);
        }
        file.contentHash = copier.Copy(file.source, target);
        done += file.size;
    }
}

void BackupWriter::ReportBytes(std::uint64_t done, std::uint64_t total)
{
    // 100 is kept for the finished backup, manifest and all.
    if (total > 0) {
        // Bytes map onto 0 to 99: 30 of 120 bytes gives 24. When there are no bytes at all,
        // nothing is reported until 100.
        Report(static_cast<int>(std::min<std::uint64_t>(done, total) * 99 / total));
    }
}

void BackupWriter::Report(int percent)
{
    if (progress_ && percent > lastPercent_) {
        lastPercent_ = percent;
        progress_(percent);
    }
}

} // namespace StandIn
