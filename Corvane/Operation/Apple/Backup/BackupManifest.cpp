/*
 * Builds the list of files in a device backup. Open reads Manifest.db, or else Manifest.mbdb, into
 * entries. It then matches each entry against an index of the files in the folder and drops
 * entries with no stored file. Manifest.db rows are read on one thread, while their records are
 * decoded in batches spread over threads. Every stage checks the optional stop flag.
 */
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/ParallelWork.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/SqliteAccess.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Apple/Backup/EntryRecord.h"
#include "Corvane/Operation/Apple/Backup/MbdbParser.h"

namespace Corvane {

namespace {

const std::u16string kManifestDbName = u"Manifest.db";
const std::u16string kManifestMbdbName = u"Manifest.mbdb";
// From iOS 10 on, a stored file lies in a sub-folder named by its identifier's first two digits.
constexpr int kLastFlatLayoutMajor = 9;
constexpr std::size_t kFileIdLength = 40;
// Rows held before their records are decoded; this bounds the size of the joined record text.
constexpr std::size_t kRecordsPerBatch = 16384;
// Passed to ForEachSlice as the least work per thread, for record decoding and for path
// resolution.
constexpr std::size_t kMinRecordsPerThread = 1024;
constexpr std::size_t kMinEntriesPerThread = 4096;

bool IsFile(const std::u16string& path)
{
    std::error_code error;
    // The non-throwing overload reports a missing or unreadable path as false.
    return std::filesystem::is_regular_file(ToSystemPath(path), error);
}

// A stored file's name is its identifier; anything but 40 hexadecimal digits could name a path
// outside the backup folder.
bool IsFileIdentifier(std::string_view fileId)
{
    return fileId.size() == kFileIdLength && std::all_of(fileId.begin(), fileId.end(), [](char digit) {
               return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f') || (digit >= 'A' && digit <= 'F');
           });
}

bool Stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

bool ReadWholeFile(const std::u16string& path, std::string& bytes)
{
    std::ifstream file(ToSystemPath(path), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reading to the end sets eofbit, so only badbit marks a failed read.
    return !file.bad();
}

} // namespace

bool BackupManifest::Open(const CVersion& version, const std::u16string& dir, const std::atomic<bool>* stop)
{
    iosVersion = version;
    backupDir = dir;
    // A stop after the manifest is read also returns false, before the folder is scanned.
    if (!ReadManifest(stop) || Stopped(stop))
        return false;
    ResolveLocalFiles();
    // ResolveLocalFiles emptied localPath for each entry whose stored file is missing.
    std::erase_if(entries, [](const ManifestEntry& entry) { return entry.localPath.empty(); });
    return !entries.empty();
}

// Manifest.db wins when both are present, and one that cannot be read does not make the older
// Manifest.mbdb be tried: it would describe an older state of the backup.
bool BackupManifest::ReadManifest(const std::atomic<bool>* stop)
{
    const std::u16string dbPath = backupDir + kManifestDbName;
    if (IsFile(dbPath)) {
        std::unique_ptr<SQLite::Database> db;
        return OpenDatabaseInMemory(db, dbPath) && ReadManifestDb(*db, stop);
    }
    const std::u16string mbdbPath = backupDir + kManifestMbdbName;
    return IsFile(mbdbPath) && ReadMbdb(mbdbPath);
}

bool BackupManifest::ReadManifestDb(SQLite::Database& db, const std::atomic<bool>* stop)
{
    enum Column { kFileId, kDomain, kRelativePath, kFlags, kRecord };
    try {
        SQLite::Statement query(db, "SELECT fileID, domain, relativePath, flags, file FROM files");
        // Records are decoded a batch at a time across the cores, while the rows come one by one;
        // a batch's records lie end to end in one text.
        std::string records;
        std::vector<std::size_t> recordEnds;
        const auto decodeBatch = [&] {
            // The batch's rows are the last recordEnds.size() entries appended. For example, 16387
            // entries with 3 pending give first = 16384.
            const std::size_t first = entries.size() - recordEnds.size();
            ForEachSlice(recordEnds.size(), kMinRecordsPerThread, [&](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end && !Stopped(stop); ++i) {
                    // Record i runs from the previous record's end to its own end, and the first
                    // record starts at 0. For example, ends {10, 25} give record 1 the bytes 10 to
                    // 25.
                    const std::size_t start = i == 0 ? 0 : recordEnds[i - 1];
                    // Each slice writes only its own entries, and entries is not resized while a
                    // batch decodes, so the references stay valid.
                    ReadEntryRecord(entries[first + i], std::string_view(records).substr(start, recordEnds[i] - start));
                }
            });
            records.clear();
            recordEnds.clear();
        };
        while (!Stopped(stop) && query.executeStep()) {
            const std::string_view fileId = GetColumnBytes(query, kFileId);
            // A row with a bad identifier gets no entry at all.
            if (!IsFileIdentifier(fileId))
                continue;
            ManifestEntry& entry = entries.emplace_back();
            // Hexadecimal digits are the same in UTF-16.
            entry.fileId.assign(fileId.begin(), fileId.end());
            entry.domain = GetColumnBytes(query, kDomain);
            entry.relativePath = GetColumnBytes(query, kRelativePath);
            records += GetColumnBytes(query, kRecord);
            recordEnds.push_back(records.size());
            // A full batch is decoded before more rows are read.
            if (recordEnds.size() == kRecordsPerBatch)
                decodeBatch();
        }
        decodeBatch();
        // A stop during the last batch can leave records undecoded, so the read counts as failed.
        return !Stopped(stop);
    } catch (const std::exception&) {
        return false;
    }
}

bool BackupManifest::ReadMbdb(const std::u16string& path)
{
    std::string bytes;
    return ReadWholeFile(path, bytes) && ParseMbdb(bytes, entries);
}

std::u16string BackupManifest::GetStoredName(const std::u16string& fileId) const
{
    // For example, an identifier starting with "3d" becomes "3d/" followed by the whole
    // identifier.
    if (iosVersion.major > kLastFlatLayoutMajor)
        return fileId.substr(0, 2) + u'/' + fileId;
    return fileId;
}

std::u16string BackupManifest::GetLocalPath(const std::u16string& fileId) const
{
    const std::u16string storedName = GetStoredName(fileId);
    const std::u16string* stored = storedFiles_.Find(storedName);
    // When the file is not in the index, the path is built from backupDir in the identifier's own
    // letter case.
    return stored != nullptr ? *stored : backupDir + storedName;
}

void BackupManifest::ResolveLocalFiles()
{
    // The index is built before the slices run, because they read it concurrently.
    storedFiles_.Build(backupDir);
    ForEachSlice(entries.size(), kMinEntriesPerThread, [this](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            ManifestEntry& entry = entries[i];
            const std::u16string* stored = storedFiles_.Find(GetStoredName(entry.fileId));
            if (stored == nullptr) {
                entry.localPath.clear();
                continue;
            }
            entry.localPath = *stored;
            entry.fileName = Utf8ToWide(GetFileNameA(entry.relativePath));
        }
    });
}

} // namespace Corvane
