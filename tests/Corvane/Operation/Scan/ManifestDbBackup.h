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
    // Commits the rows; called once, after the last file.
    void WriteManifest();

private:
    std::filesystem::path AddRow(const std::string& domain, const std::string& relativePath, std::uint64_t size);

    std::filesystem::path dir_;
    ManifestDbFile db_;
    std::uint64_t rows_ = 0;
};

} // namespace Corvane::ScanTests
