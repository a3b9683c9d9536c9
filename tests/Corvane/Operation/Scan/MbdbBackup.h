#pragma once
// A device backup in the older layout (Manifest.mbdb, stored files side by side in the backup
// folder), written by a test: each file lies under the SHA-1 identifier of its domain and path.
#include <filesystem>
#include <string>

#include "tests/Corvane/Operation/Apple/Backup/MbdbBytes.h"

namespace Corvane::ScanTests {

inline constexpr const char* kCameraRollDomain = "CameraRollDomain";
inline constexpr const char* kLibraryPath = "Media/PhotoData/Photos.sqlite";

class MbdbBackup {
public:
    explicit MbdbBackup(std::filesystem::path dir);

    // Lists the file in the manifest and stores its content.
    void AddFile(const std::string& domain, const std::string& relativePath, const std::string& content = "stored");
    // Lists the file in the manifest and copies the given local file in as its content.
    void AddFileFrom(const std::string& domain, const std::string& relativePath, const std::filesystem::path& source);
    // The path of a listed file's stored copy.
    std::filesystem::path StoredPath(const std::string& domain, const std::string& relativePath) const;
    // Writes Manifest.mbdb with every file added so far.
    void WriteManifest() const;

private:
    void AddRecord(const std::string& domain, const std::string& relativePath);

    std::filesystem::path dir_;
    MbdbBytes records_;
};

} // namespace Corvane::ScanTests
