/*
 * Builds a comparable snapshot of a backup's two manifest files: Of stamps each one through
 * OfFile, which uses the error-code forms of std::filesystem so that no check throws.
 */
#include "Corvane/Device/Apple/BackupFilesStamp.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace Corvane {

BackupFilesStamp BackupFilesStamp::Of(const std::u16string& backupDir)
{
    BackupFilesStamp stamp;
    stamp.files = {OfFile(backupDir + u"Manifest.db"), OfFile(backupDir + u"Manifest.mbdb")};
    return stamp;
}

BackupFilesStamp::FileStamp BackupFilesStamp::OfFile(const std::u16string& path)
{
    namespace fs = std::filesystem;
    const fs::path file(path);
    std::error_code error;
    FileStamp stamp;
    // A missing file, a folder or any failed query leaves the default stamp, so an absent file and
    // an unreadable one compare equal.
    if (!fs::is_regular_file(file, error))
        return stamp;
    const auto size = fs::file_size(file, error);
    if (error)
        return stamp;
    const auto mtime = fs::last_write_time(file, error);
    if (error)
        return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.mtimeNs = std::chrono::duration_cast<std::chrono::nanoseconds>(mtime.time_since_epoch()).count();
    return stamp;
}

} // namespace Corvane
