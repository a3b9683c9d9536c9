/*
 * Reads Manifest.db records by a second route: each binary property list record is turned into XML
 * text and parsed by ReadEntryArchive. ReadManifestDbThroughXml walks every row of the Files table
 * this way and then fills the names from the row's columns.
 */
#include "tests/Corvane/Operation/Apple/Backup/ManifestThroughXml.h"

#include <string>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "Corvane/Common/SqliteAccess.h"
#include "Corvane/Operation/Apple/Backup/ArchiveXml.h"
#include "Corvane/Operation/Apple/Backup/EntryArchive.h"

Corvane::ManifestEntry ReadRecordThroughXml(std::string_view record)
{
    Corvane::ManifestEntry entry;
    const std::string xml = Corvane::BinaryPlistToXml(record);
    Corvane::ReadEntryArchive(entry, xml.data(), xml.size());
    return entry;
}

std::vector<Corvane::ManifestEntry> ReadManifestDbThroughXml(const std::filesystem::path& manifestDb)
{
    SQLite::Database db(manifestDb.string(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT fileID, domain, relativePath, file FROM Files");
    std::vector<Corvane::ManifestEntry> entries;
    while (query.executeStep()) {
        // The archive is read first, so the column values assigned after it are the ones the entry
        // keeps.
        Corvane::ManifestEntry entry = ReadRecordThroughXml(Corvane::GetColumnText(query, "file", ""));
        const std::string fileId = Corvane::GetColumnText(query, "fileID", "");
        // fileId is built char by char from the column text rather than assigned directly.
        entry.fileId.assign(fileId.begin(), fileId.end());
        entry.domain = Corvane::GetColumnText(query, "domain", "");
        entry.relativePath = Corvane::GetColumnText(query, "relativePath", "");
        entries.push_back(std::move(entry));
    }
    return entries;
}
