/*
 * Writes Manifest.db by creating the Files and Properties tables with their indexes, then
 * inserting one Files row per BackupFile in a single transaction through one reused prepared
 * statement. Each row's file column is the archived blob from ArchiveFileRecord, and its flags
 * tell files from folders.
 */
#include "PlatformStandIns/BackupWriter/ManifestDbWriter.h"

#include "PlatformStandIns/BackupWriter/FileRecordArchive.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <limits>
#include <stdexcept>

namespace StandIn {

namespace {

// The schema of real backups, indexes included.
constexpr const char* kSchema =
    "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB);"
    "CREATE INDEX FilesDomainIdx ON Files(domain);"
    "CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
    "CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB);";

} // namespace

void WriteManifestDb(const std::filesystem::path& path, const std::vector<BackupFile>& files)
{
    // OPEN_CREATE makes a missing file; on a database that already has these tables, the CREATE
    // statements fail and exec throws.
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(kSchema);
    // Begun after the schema, so only the rows are in it; an exception before commit leaves the
    // Transaction to roll them back when it is destroyed.
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO Files (fileID, domain, relativePath, flags, file) VALUES (?, ?, ?, ?, ?)");
    for (const auto& file : files) {
        const auto record = ArchiveFileRecord(file);
        // The blob bind takes its length as int, so a record over INT_MAX bytes, or an empty one,
        // aborts the whole write.
        if (record.empty() || record.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw std::runtime_error("cannot archive the record of " + file.relativePath);
        }
        insert.bind(1, file.fileId);
        insert.bind(2, file.domain);
        insert.bind(3, file.relativePath);
        insert.bind(4, file.isFolder ? kManifestFlagFolder : kManifestFlagFile);
        insert.bind(5, record.data(), static_cast<int>(record.size()));
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

} // namespace StandIn
