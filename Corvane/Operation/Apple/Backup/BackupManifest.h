#pragma once
// One device backup as Apple's backup tool wrote it: the files it holds, read from its manifest
// (Manifest.db, or Manifest.mbdb for older backups), and where each stored file lies.
#include <atomic>
#include <string>
#include <vector>

#include "Corvane/Device/Apple/CVersion.h"
#include "Corvane/Operation/Apple/Backup/ManifestEntry.h"
#include "Corvane/Operation/Apple/Backup/StoredFileIndex.h"

namespace SQLite {
class Database;
}

namespace Corvane {

class BackupManifest {
public:
    // Reads the manifest of the backup in `dir` (ending in '/') made from a device with the given
    // product version, and keeps the entries whose stored file exists. True when one remains;
    // false also when `stop` (when given) became true meanwhile. Called once per object.
    bool Open(const CVersion& version, const std::u16string& dir, const std::atomic<bool>* stop = nullptr);

    // Where the backup stores the file with this identifier (either letter case): in the
    // sub-folder named by its first two characters for iOS 10 and later, else in the folder
    // itself. Once the files are resolved, a stored file is given as spelled on disk.
    std::u16string GetLocalPath(const std::u16string& fileId) const;

    // Appends one entry per "Files" row of an opened Manifest.db. False when the query fails, or
    // when `stop` (when given) becomes true, which ends the read between two records.
    bool ReadManifestDb(SQLite::Database& db, const std::atomic<bool>* stop = nullptr);
    // Appends one entry per record of the Manifest.mbdb file. False when it cannot be read or
    // its header is wrong.
    bool ReadMbdb(const std::u16string& path);
    // Sets each entry's localPath and fileName, or empties localPath when the backup does not
    // hold its stored file.
    void ResolveLocalFiles();

    // In manifest order; not changed after Open.
    std::vector<ManifestEntry> entries;
    std::u16string backupDir;
    CVersion iosVersion;

private:
    bool ReadManifest(const std::atomic<bool>* stop);
    std::u16string GetStoredName(const std::u16string& fileId) const;

    StoredFileIndex storedFiles_;
};

} // namespace Corvane
