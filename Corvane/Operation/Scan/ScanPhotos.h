#pragma once
// The photo scanner: photos and videos from the backup's photo library (Photos.sqlite), then,
// as the request asks, from the device's media folders and thumbnail cache, two device folders
// of artwork and purchases, and the backup's remaining media files.
#include <memory>
#include <string>

#include "Corvane/Device/Apple/DeviceFileInfo.h"
#include "Corvane/Operation/Scan/LibraryFileIndex.h"
#include "Corvane/Operation/Scan/LocalCopyNames.h"
#include "Corvane/Operation/Scan/ScannerBase.h"
#include "Corvane/Operation/Scan/VideoThumbnailer.h"

namespace Corvane {

class RI_Photo;

class ScanPhotos final : public ScannerBase {
public:
    // The backup file identifier of Media/PhotoData/Photos.sqlite in the camera-roll domain.
    static constexpr const char16_t* LibraryFileId = u"12b144c0bd44f2b3dffd9186d3f9c05b917cee25";

    ScanPhotos();
    ~ScanPhotos() override;

    // False when the photo library could not be read or the scan was stopped: then none of the
    // scan's photo records is to be taken, not even those found on the device.
    bool Scan(Flags_32Bits scanFlags, MobileDevice* device) override;

    // The library step: opens Photos.sqlite from the backup and reads its rows into `results`.
    bool ReadPhotoLibrary();
    // Sets the trash-state scan flag from the device's version, or, for a device whose version
    // is unknown, from the library's columns.
    void DecideTrashState();
    // The library query, with or without the trashed state as DecideTrashState decides.
    std::string BuildLibraryQuery();
    // One record per library row with a folder and a file name, its files located; true when
    // every row was read.
    bool ReadLibraryRows(const std::string& query);
    // Fills PathFile and ThumbPathFile of the records in `results` from `first` on from the
    // backup's files.
    void LocateLibraryFiles(std::size_t first);

    // The device's "OtherPhotos/" work folder, set during Scan.
    std::u16string otherPhotosDir;
    // Makes the still pictures of videos: the program folder's tool within its usual time limit.
    VideoThumbnailer videoThumbnailer;

private:
    RI_Photo& PhotoResult(std::size_t index) const;
    void LocateThroughManifest(std::size_t first);
    void LocateInUnpackedBackup(RI_Photo& record) const;

    // Steps that add records for media files the library does not describe.
    void SweepDeviceMedia();
    void ExtractThumbnailCache();
    // Copies the files of a device folder and of its sub-folders (media files only, when asked)
    // into the "OtherPhotos/" folder and records them.
    void CopyDeviceFolder(const std::string& folder, bool mediaOnly);
    void CopyDeviceFolderAt(const std::string& folder, bool mediaOnly, bool insideLink);
    void CopyDeviceFile(const DEVICE_FILE_INFO& file);
    void SweepBackupFiles();
    // True when the device's files were open and the device no longer answers: it was unplugged.
    bool DeviceWentAway();
    // Gives a video record a still picture when ffmpeg can make one.
    void AttachVideoThumbnail(RI_Photo& record);

    // Local names in otherPhotosDir, so that no copy replaces another.
    LocalCopyNames otherPhotosNames;

    // The backup's files by the paths a library row can match; built once per library read, at
    // the first row that needs it.
    std::unique_ptr<LibraryFileIndex> libraryFiles;
};

} // namespace Corvane
