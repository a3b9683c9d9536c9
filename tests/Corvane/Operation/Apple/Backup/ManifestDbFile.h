#pragma once
// Test-made Manifest.db files: the Files table as the backup tool lays it out, and the "file"
// column's keyed archives (binary property lists in the NSKeyedArchiver shape).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

class ManifestDbFile {
public:
    explicit ManifestDbFile(const std::filesystem::path& path);

    // A null fileId or archive is stored as SQL NULL.
    void AddRow(const std::optional<std::string>& fileId, const std::string& domain, const std::string& relativePath,
                const std::optional<std::string>& archive, int flags = 1);

    // Rows added between these two go in one transaction, which makes large files quick to write.
    void BeginBulk();
    void EndBulk();

private:
    SQLite::Database db_;
    std::unique_ptr<SQLite::Statement> insert_;
};

// The archived record of one file: "$objects" holds "$null", the file's dictionary with the given
// numeric keys (its path and class by UID reference), the path text and the class description.
std::string FileRecordArchive(const std::map<std::string, std::uint64_t>& numbers,
                              const std::string& relativePath = "Media/DCIM/100APPLE/IMG_0001.JPG");
