#pragma once
// What a backup folder's manifest files look like on disk (presence, size, modification time),
// so that a backup written again after it was read can be told apart from the one read.
#include <array>
#include <cstdint>
#include <string>

namespace Corvane {

class BackupFilesStamp {
public:
    // The stamp of the manifest files in backupDir (a folder path ending in '/').
    static BackupFilesStamp Of(const std::u16string& backupDir);

    bool operator==(const BackupFilesStamp&) const = default;

private:
    struct FileStamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp OfFile(const std::u16string& path);

    std::array<FileStamp, 2> files{};  // Manifest.db, Manifest.mbdb
};

} // namespace Corvane
