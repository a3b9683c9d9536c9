// The photo scanner's steps for media files that the photo library does not describe: the
// device sweep, the artwork and purchases copies, the backup sweep, the thumbnail-cache
// extraction, and video thumbnails for the records they make; and whether the device is still
// there once its steps are done.
#include "Corvane/Operation/Scan/ScanPhotos.h"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Device/Apple/AFCFileSystem.h"
#include "Corvane/Device/Apple/MobileDevice.h"
#include "Corvane/Device/Apple/MediaFiles.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/IthmbExtractor.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

namespace Corvane {

namespace {

// The device folders whose media files the sweep compares with the library, in this order.
constexpr const char* kSweptDeviceDirs[] = {"/DCIM/", "/PhotoData/Sync/", "/PhotoData/Metadata/"};

// A thumbnail path names a file already there only when a device copy took that name.
constexpr int kMaxThumbnailPathTries = 1000;

// A record of a device file copied to `local`.
std::unique_ptr<RI_Photo> MakeDeviceFileRecord(const DEVICE_FILE_INFO& file, const std::u16string& local)
{
    auto record = std::make_unique<RI_Photo>();
    record->DevPath = Utf8ToWide(file.path);
    record->DevFileName = Utf8ToWide(file.name);
    record->Size = static_cast<std::int32_t>(file.size);
    record->PathFile = local;
    return record;
}

} // namespace

void ScanPhotos::SweepDeviceMedia()
{
    std::vector<DEVICE_FILE_INFO> files;
    for (const char* folder : kSweptDeviceDirs) {
        pDevice->GetFileSystem().CollectMediaFiles(folder, files);
        if (stop) {
            return;
        }
    }
    std::unordered_set<std::u16string> knownNames;
    for (const auto& record : results) {
        knownNames.insert(ToLowerW(record->DevFileName));
    }
    for (const auto& file : files) {
        if (stop) {
            return;
        }
        // A file the library names under any letter case is no deleted file; neither is a
        // second file of a name this sweep has taken already.
        const std::u16string name = ToLowerW(Utf8ToWide(file.name));
        if (knownNames.count(name) != 0) {
            continue;
        }
        const std::u16string local = otherPhotosNames.Claim(file.name);
        if (!pDevice->GetFileSystem().CopyToLocal(local, file.path) || IsVideoFileA(file.path)) {
            continue;
        }
        auto record = MakeDeviceFileRecord(file, local);
        record->Kind = RI_KIND_SAVED_TYPE_256;
        record->Flags.Set(RI_FLAG_DELETED);
        knownNames.insert(name);
        results.push_back(std::move(record));
    }
}

void ScanPhotos::ExtractThumbnailCache()
{
    IthmbExtractor extractor(pDevice, PrepareIthmbDir(*pDevice), &results, MediaInfoReader::Engine(),
                             [this] { return stop.load(); });
    if (extractor.FetchIthmbFile()) {
        extractor.ExtractAll();
    }
}

void ScanPhotos::CopyDeviceFolder(const std::string& folder, bool mediaOnly)
{
    CopyDeviceFolderAt(folder, mediaOnly, false);
}

// Links are followed as the device sweep follows them (AFCFileSystem::CollectMediaFiles): only
// from folders reached without one, so however links are wired back up, each real folder is
// copied a bounded number of times.
void ScanPhotos::CopyDeviceFolderAt(const std::string& folder, bool mediaOnly, bool insideLink)
{
    std::vector<DEVICE_FILE_INFO> items;
    if (!pDevice->GetFileSystem().GetItemsOfDir(folder, LIST_ALL, items)) {
        return;
    }
    for (const auto& item : items) {
        if (stop) {
            return;
        }
        if (item.type == DFT_REGULAR) {
            if (!mediaOnly || IsMediaExt(GetFileExtA(item.path))) {
                CopyDeviceFile(item);
            }
        } else if (item.type == DFT_DIRECTORY && !(item.isDirLink && insideLink)) {
            CopyDeviceFolderAt(MakeAFCDirPath(item.path), mediaOnly, insideLink || item.isDirLink);
        }
    }
}

void ScanPhotos::CopyDeviceFile(const DEVICE_FILE_INFO& file)
{
    const std::u16string local = otherPhotosNames.Claim(file.name);
    if (!pDevice->GetFileSystem().CopyToLocal(local, file.path)) {
        return;
    }
    auto record = MakeDeviceFileRecord(file, local);
    if (IsVideoFileW(record->DevPath)) {
        record->Flags.Set(RI_FLAG_VIDEO);
        AttachVideoThumbnail(*record);
    }
    results.push_back(std::move(record));
}

void ScanPhotos::SweepBackupFiles()
{
    if (pBackup == nullptr) {
        return;
    }
    // Exact paths, letter case included: the files the records made so far already show. The
    // paths are those of the records themselves, which stay where they are while results grows.
    std::unordered_set<std::u16string_view> usedFiles;
    usedFiles.reserve(2 * results.size());
    for (const auto& found : results) {
        const auto* record = dynamic_cast<const RI_Photo*>(found.get());
        if (record != nullptr && record->RiClass == RI_CLASS_PHOTOS) {
            usedFiles.insert(record->PathFile);
            usedFiles.insert(record->ThumbPathFile);
        }
    }
    for (const ManifestEntry& entry : pBackup->entries) {
        if (stop) {
            return;
        }
        if (entry.localPath.empty() || !IsMediaExt(GetFileExtA(entry.relativePath)) ||
            usedFiles.count(entry.localPath) != 0) {
            continue;
        }
        auto record = std::make_unique<RI_Photo>();
        record->DevFileName = entry.fileName;
        record->DevPath = Utf8ToWide(entry.relativePath);
        record->PathFile = entry.localPath;
        record->Size = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.size));
        if (IsVideoFileW(record->DevPath)) {
            record->Flags.Set(RI_FLAG_VIDEO);
            AttachVideoThumbnail(*record);
        }
        usedFiles.insert(record->PathFile);
        usedFiles.insert(record->ThumbPathFile);
        results.push_back(std::move(record));
    }
}

bool ScanPhotos::DeviceWentAway()
{
    AFCFileSystem& files = pDevice->GetFileSystem();
    DEVICE_FILE_INFO root;
    return files.IsOpen() && !files.GetFileInfo("/", root);
}

void ScanPhotos::AttachVideoThumbnail(RI_Photo& record)
{
    // Never over a device copy that happens to bear a thumbnail's name.
    std::u16string jpeg = NextVideoThumbPath(*pDevice);
    for (int tries = 1; EntryExists(jpeg) && tries < kMaxThumbnailPathTries; ++tries) {
        jpeg = NextVideoThumbPath(*pDevice);
    }
    if (!EntryExists(jpeg) && videoThumbnailer.MakeVideoThumbnail(record.PathFile, jpeg, stop)) {
        record.ThumbPathFile = jpeg;
    }
}

} // namespace Corvane
