/*
 * Walks a device folder and turns each regular file and folder into a BackupFile carrying stat
 * metadata and its identifier. The camera-roll folders under Media/ go into CameraRollDomain with
 * paths that keep "Media/". Each folder under Domains/ becomes a domain whose paths are relative
 * to it. The list is then sorted by domain and path and checked for repeats.
 */
#include "PlatformStandIns/BackupWriter/DeviceFileCollector.h"

#include "PlatformStandIns/BackupWriter/BackupFileId.h"
#include "PlatformStandIns/BackupWriter/BackupWriteResult.h"
#include "PlatformStandIns/BackupWriter/DeviceFolderLayout.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <tuple>

namespace StandIn {

namespace {

namespace fs = std::filesystem;

std::uint32_t ClampTime(std::int64_t seconds)
{
    // Times before 1970 become 0, and times beyond the 32-bit range become 4294967295.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::uint32_t>::max()));
}

[[noreturn]] void ThrowUnreadable(const fs::path& path, const std::string& why)
{
    throw BackupWriteError(BackupWriteStatus::DeviceUnreadable, "cannot read " + path.string() + ": " + why);
}

// Files and folders only, judged without following links.
bool IsCollected(fs::file_type type)
{
    return type == fs::file_type::regular || type == fs::file_type::directory;
}

BackupFile Describe(const std::string& domain, const std::string& relativePath, const fs::path& source)
{
    struct stat info {};
    // lstat reads the entry itself, so a link is described rather than its target; a failure
    // throws with the errno text.
    if (::lstat(source.c_str(), &info) != 0) {
        ThrowUnreadable(source, std::generic_category().message(errno));
    }
    BackupFile file;
    file.domain = domain;
    file.relativePath = relativePath;
    file.source = source;
    file.isFolder = S_ISDIR(info.st_mode);
    file.size = file.isFolder ? 0 : static_cast<std::uint64_t>(info.st_size);
    file.mode = static_cast<std::uint16_t>(info.st_mode & 0xFFFF);
    file.inode = info.st_ino;
    file.lastModified = ClampTime(info.st_mtime);
    file.lastStatusChange = ClampTime(info.st_ctime);
    // The host keeps no birth time we can rely on; a device file is born when last written here.
    file.birth = file.lastModified;
    file.fileId = BackupFileId(domain, relativePath);
    return file;
}

// Adds the folder at source (as relativePath) and everything below it.
void CollectTree(const std::string& domain, const std::string& relativePath, const fs::path& source,
                 std::vector<BackupFile>& files)
{
    // A domain root arrives with an empty path and gets no record of its own, while a camera-roll
    // folder such as "Media/DCIM" is recorded before its contents.
    if (!relativePath.empty()) {
        files.push_back(Describe(domain, relativePath, source));
    }
    std::error_code error;
    fs::recursive_directory_iterator walk(source, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // Entries are judged by symlink_status, so a link to a folder is skipped and its target is
        // never walked.
        const auto type = walk->symlink_status(error).type();
        if (error) {
            break;
        }
        if (!IsCollected(type)) {
            continue;
        }
        // Paths are joined with '/': Media/DCIM/100APPLE/IMG_1.JPG in the camera roll, or
        // Library/x.db directly in a domain.
        const auto below = walk->path().lexically_relative(source).generic_string();
        files.push_back(Describe(domain, relativePath.empty() ? below : relativePath + "/" + below, walk->path()));
    }
    // An error from the walk or from an entry's status ends the loop and throws DeviceUnreadable,
    // so no partial list is returned.
    if (error) {
        ThrowUnreadable(source, error.message());
    }
}

bool IsFolderNoLink(const fs::path& path)
{
    std::error_code error;
    // A missing or unreadable path counts as not a folder, so an absent Media or Domains folder is
    // skipped.
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

void RejectDuplicates(const std::vector<BackupFile>& files)
{
    // Comparing neighbours finds every repeat because the list was sorted on the same two fields.
    const auto twice = std::adjacent_find(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.domain == b.domain && a.relativePath == b.relativePath;
    });
    if (twice != files.end()) {
        throw BackupWriteError(BackupWriteStatus::BadRequest,
                               "the device folder gives " + twice->domain + "-" + twice->relativePath + " twice");
    }
}

} // namespace

std::vector<BackupFile> CollectBackupFiles(const fs::path& deviceDir)
{
    std::vector<BackupFile> files;
    const auto mediaDir = deviceDir / DeviceFolderLayout::kMediaDir;
    for (const char* folder : DeviceFolderLayout::kCameraRollFolders) {
        if (IsFolderNoLink(mediaDir / folder)) {
            CollectTree(DeviceFolderLayout::kCameraRollDomain, std::string(DeviceFolderLayout::kMediaDir) + "/" + folder,
                        mediaDir / folder, files);
        }
    }
    const auto domainsDir = deviceDir / DeviceFolderLayout::kDomainsDir;
    if (IsFolderNoLink(domainsDir)) {
        std::error_code error;
        for (fs::directory_iterator it(domainsDir, error); !error && it != fs::directory_iterator(); it.increment(error)) {
            if (IsFolderNoLink(it->path())) {
                // The folder's own name becomes the domain, and the empty relative path keeps the
                // folder itself out of the list.
                CollectTree(it->path().filename().string(), "", it->path(), files);
            }
        }
        if (error) {
            ThrowUnreadable(domainsDir, error.message());
        }
    }
    std::sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) {
        return std::tie(a.domain, a.relativePath) < std::tie(b.domain, b.relativePath);
    });
    RejectDuplicates(files);
    return files;
}

} // namespace StandIn
