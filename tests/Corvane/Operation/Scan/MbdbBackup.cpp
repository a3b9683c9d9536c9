/*
 * Builds a test backup folder in the older layout. Each added file is recorded in the in-memory
 * MbdbBytes list, and its content is written under an identifier computed from its domain and
 * relative path. WriteManifest then serialises every record added so far into Manifest.mbdb, so
 * files added after it appear in the manifest only if it is written again.
 */
#include "tests/Corvane/Operation/Scan/MbdbBackup.h"

#include <fstream>
#include <utility>

#include "PlatformStandIns/BackupWriter/BackupFileId.h"

namespace Corvane::ScanTests {

MbdbBackup::MbdbBackup(std::filesystem::path dir) : dir_(std::move(dir))
{
    // Created at once so that files can be stored before any manifest exists.
    std::filesystem::create_directories(dir_);
}

std::filesystem::path MbdbBackup::StoredPath(const std::string& domain, const std::string& relativePath) const
{
    return dir_ / StandIn::BackupFileId(domain, relativePath);
}

void MbdbBackup::AddRecord(const std::string& domain, const std::string& relativePath)
{
    records_.Record(domain, relativePath);
}

void MbdbBackup::AddFile(const std::string& domain, const std::string& relativePath, const std::string& content)
{
    AddRecord(domain, relativePath);
    std::ofstream(StoredPath(domain, relativePath), std::ios::binary) << content;
}

void MbdbBackup::AddFileFrom(const std::string& domain, const std::string& relativePath, const std::filesystem::path& source)
{
    AddRecord(domain, relativePath);
    // overwrite_existing lets a file be added again without copy_file throwing.
    std::filesystem::copy_file(source, StoredPath(domain, relativePath), std::filesystem::copy_options::overwrite_existing);
}

void MbdbBackup::WriteManifest() const
{
    // trunc makes each call rewrite the whole list rather than append to an earlier manifest.
    std::ofstream(dir_ / "Manifest.mbdb", std::ios::binary | std::ios::trunc) << MbdbBytes().Header().Raw(records_.Bytes()).Bytes();
}

} // namespace Corvane::ScanTests
