/*
 * Builds a device backup folder for tests. The constructor creates the folder, opens Manifest.db
 * in it and starts a bulk transaction. Each Add* call goes through AddRow, which derives the file
 * identifier from domain and relative path, adds the manifest row and returns the path in the
 * two-character sub-folder where the content is then written. DeviceRecord stamps each row's
 * record with numbers derived from the count of rows added so far. WriteManifest ends the
 * transaction once after the last file.
 */
#include "tests/Corvane/Operation/Scan/ManifestDbBackup.h"

#include <fstream>

#include "PlatformStandIns/BackupWriter/BackupFileId.h"

namespace Corvane::ScanTests {

// The comma expression creates the folder before `dir_` is set and before `db_`, declared after
// it, opens Manifest.db inside it.
ManifestDbBackup::ManifestDbBackup(const std::filesystem::path& dir)
    : dir_((std::filesystem::create_directories(dir), dir)), db_(dir / "Manifest.db")
{
    db_.BeginBulk();
}

std::string ManifestDbBackup::DeviceRecord(const std::string& relativePath, std::uint64_t size) const
{
    // `rows_` has not yet been incremented for this row. The third row (n = 2) gets LastModified
    // 1600000002, so times and inode numbers differ from row to row.
    const std::uint64_t n = rows_;
    // Numbers of every width a device writes, different from row to row.
    const std::map<std::string, std::uint64_t> numbers = {
        {"Size", size},          {"LastModified", 1600000000 + n},   {"Birth", 1500000000 + n},
        {"LastStatusChange", 1600000100 + n}, {"Mode", 0100644},     {"UserID", 501},
        {"GroupID", 501},        {"InodeNumber", 4000000000ULL + n}, {"ProtectionClass", 3},
        {"Flags", 0}};
    return FileRecordArchive(numbers, relativePath);
}

std::filesystem::path ManifestDbBackup::AddRow(const std::string& domain, const std::string& relativePath,
                                               const std::string& record)
{
    const std::string fileId = StandIn::BackupFileId(domain, relativePath);
    // Counted before the row goes in, so the next DeviceRecord call sees a new number.
    ++rows_;
    db_.AddRow(fileId, domain, relativePath, record);
    // The sub-folder is named by the identifier's first two characters.
    const std::filesystem::path folder = dir_ / fileId.substr(0, 2);
    std::filesystem::create_directories(folder);
    return folder / fileId;
}

void ManifestDbBackup::AddFile(const std::string& domain, const std::string& relativePath, const std::string& content)
{
    AddFileWithRecord(domain, relativePath, DeviceRecord(relativePath, content.size()), content);
}

void ManifestDbBackup::AddFileFrom(const std::string& domain, const std::string& relativePath,
                                   const std::filesystem::path& source)
{
    // The record's size is read from the source, so it matches the copied content.
    const std::string record = DeviceRecord(relativePath, std::filesystem::file_size(source));
    std::filesystem::copy_file(source, AddRow(domain, relativePath, record),
                               std::filesystem::copy_options::overwrite_existing);
}

void ManifestDbBackup::AddFileWithRecord(const std::string& domain, const std::string& relativePath,
                                         const std::string& record, const std::string& content)
{
    // The stream truncates, so listing the same path twice leaves only the last content.
    std::ofstream(AddRow(domain, relativePath, record), std::ios::binary) << content;
}

void ManifestDbBackup::WriteManifest()
{
    db_.EndBulk();
}

} // namespace Corvane::ScanTests
