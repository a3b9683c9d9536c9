#include "tests/Corvane/Operation/Scan/ManifestDbBackup.h"

#include <fstream>

#include "PlatformStandIns/BackupWriter/BackupFileId.h"

namespace Corvane::ScanTests {

ManifestDbBackup::ManifestDbBackup(const std::filesystem::path& dir)
    : dir_((std::filesystem::create_directories(dir), dir)), db_(dir / "Manifest.db")
{
    db_.BeginBulk();
}

std::filesystem::path ManifestDbBackup::AddRow(const std::string& domain, const std::string& relativePath,
                                               std::uint64_t size)
{
    const std::string fileId = StandIn::BackupFileId(domain, relativePath);
    const std::uint64_t n = rows_++;
    // Numbers of every width a device writes, different from row to row.
    const std::map<std::string, std::uint64_t> numbers = {
        {"Size", size},          {"LastModified", 1600000000 + n},   {"Birth", 1500000000 + n},
        {"LastStatusChange", 1600000100 + n}, {"Mode", 0100644},     {"UserID", 501},
        {"GroupID", 501},        {"InodeNumber", 4000000000ULL + n}, {"ProtectionClass", 3},
        {"Flags", 0}};
    db_.AddRow(fileId, domain, relativePath, FileRecordArchive(numbers, relativePath));
    const std::filesystem::path folder = dir_ / fileId.substr(0, 2);
    std::filesystem::create_directories(folder);
    return folder / fileId;
}

void ManifestDbBackup::AddFile(const std::string& domain, const std::string& relativePath, const std::string& content)
{
    std::ofstream(AddRow(domain, relativePath, content.size()), std::ios::binary) << content;
}

void ManifestDbBackup::AddFileFrom(const std::string& domain, const std::string& relativePath,
                                   const std::filesystem::path& source)
{
    std::filesystem::copy_file(source, AddRow(domain, relativePath, std::filesystem::file_size(source)),
                               std::filesystem::copy_options::overwrite_existing);
}

void ManifestDbBackup::WriteManifest()
{
    db_.EndBulk();
}

} // namespace Corvane::ScanTests
