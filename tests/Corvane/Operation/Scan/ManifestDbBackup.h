#pragma once
// A device backup in the newer layout (Manifest.db, each stored file in the sub-folder named by
// the first two characters of its identifier), written by a test or the scan benchmark. Each row's
// "file" column is a binary keyed archive of the shape devices write.
#include <filesystem>
#include <string>

#include "tests/Corvane/Operation/Apple/Backup/ManifestDbFile.h"

namespace Corvane::ScanTests {

class ManifestDbBackup {
public:
    // Starts Manifest.db in `dir`; rows go in one transaction until WriteManifest.
    explicit ManifestDbBackup(const std::filesystem::path& dir);

    // Lists the file in the manifest and stores its content.
    void AddFile(const std::string& domain, const std::string& relativePath, const std::string& content = "stored");
    // Lists the file in the manifest and copies the given local file in as its content.
    void AddFileFrom(const std::string& domain, const std::string& relativePath, const std::filesystem::path& source);
    // Lists the file with `record` as its "file" column in place of the archive a device writes,
    // and stores its content.
    void AddFileWithRecord(const std::string& domain, const std::string& relativePath, const std::string& record,
                           const std::string& content = "stored");
    // Commits the rows; called once, after the last file.
    void WriteManifest();

private:
    // The archive a device writes for the next row's file.
    std::string DeviceRecord(const std::string& relativePath, std::uint64_t size) const;
    std::filesystem::path AddRow(const std::string& domain, const std::string& relativePath, const std::string& record);

    std::filesystem::path dir_;
    ManifestDbFile db_;
    std::uint64_t rows_ = 0;
};

} // namespace Corvane::ScanTests
