#include "Corvane/Operation/Scan/ScanPhotos.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <optional>

#include "Corvane/Common/SqliteAccess.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/WindowsFileObj.h"
#include "Corvane/Device/Apple/MobileDevice.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/LibraryRecord.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

namespace Corvane {

namespace {

// The library's two tables, as real libraries name them; the query reads them in any case.
constexpr const char* kAssetTable = "zgenericasset";
constexpr const char* kAttributesTable = "zadditionalassetattributes";
constexpr const char* kTrashedColumn = "ZTRASHEDSTATE";
// Core Data stores its table names in capitals.
constexpr const char* kAssetTableAsStored = "ZGENERICASSET";

constexpr const char* kQueryWithTrashState =
    "SELECT * FROM (SELECT g.z_pk, g.zheight, g.zwidth, g.zkind, g.zsavedassettype, g.zdatecreated, "
    "g.zmodificationdate, g.ZTRASHEDSTATE, g.zdirectory, g.zfilename, g.ZUUID, a.zoriginalfilesize "
    "FROM zgenericasset AS g LEFT JOIN zadditionalassetattributes AS a ON g.z_pk=a.zasset ) "
    "WHERE zsavedassettype IN (2,3,256)";
constexpr const char* kQueryWithoutTrashState =
    "SELECT * FROM (SELECT g.z_pk, g.zheight, g.zwidth, g.zkind, g.zsavedassettype, g.zdatecreated, "
    "g.zmodificationdate, g.zdirectory, g.zfilename, g.ZUUID, a.zoriginalfilesize "
    "FROM zgenericasset AS g LEFT JOIN zadditionalassetattributes AS a ON g.z_pk=a.zasset ) "
    "WHERE zsavedassettype IN (2,3,256)";

// The trashed state is recorded by libraries from this major version on.
constexpr int kFirstTrashStateMajor = 8;

// Where an unpacked backup keeps the camera roll's files, below the backup folder.
constexpr const char16_t* kUnpackedCameraRollDir = u"CameraRollDomain\\Media\\";

// The folders of the device whose files are copied besides the library's.
constexpr const char* kArtworkDir = "/iTunes_Control/iTunes/Artwork/Originals/";
constexpr const char* kPurchasesDir = "/Purchases/";

bool IsKnownVersion(const CVersion& version)
{
    return version.major != 0 || version.minor != 0 || version.patch != 0 || version.build != 0;
}

} // namespace

ScanPhotos::ScanPhotos() : ScannerBase(RI_CLASS_PHOTOS) {}

ScanPhotos::~ScanPhotos() = default;

bool ScanPhotos::Scan(Flags_32Bits scanFlags, MobileDevice* device)
{
    ScannerBase::Scan(scanFlags, device);
    // Made before the library step, whose videos get their still pictures in it.
    otherPhotosDir = PrepareOtherPhotosDir(*pDevice);
    otherPhotosNames = LocalCopyNames(otherPhotosDir);
    const bool library = ReadPhotoLibrary();
    pDatabase.reset();
    libraryFiles.reset();
    if (stop) {
        return false;
    }
    if (flags.Test(SCAN_FLAG_DEVICE_SWEEP)) {
        SweepDeviceMedia();
        ExtractThumbnailCache();
    }
    if (!stop) {
        CopyDeviceFolder(kArtworkDir, false);
        CopyDeviceFolder(kPurchasesDir, true);
        // The device steps end here: what they found is all there was only if the device is
        // still there to answer.
        deviceLost = !stop && DeviceWentAway();
        if (!stop) {
            SweepBackupFiles();
        }
    }
    return !stop && library;
}

bool ScanPhotos::ReadPhotoLibrary()
{
    if (pBackup == nullptr) {
        return false;
    }
    pDatabase.reset();
    libraryFiles.reset();  // an index of an earlier read may name another backup's files
    const bool copied = OpenDatabaseInMemory(pDatabase, pBackup->GetLocalPath(LibraryFileId));
    if (!copied || stop || (!flags.Test(SCAN_FLAG_UNPACKED_BACKUP) && pBackup->entries.empty())) {
        return false;
    }
    if (!TableExists(*pDatabase, kAssetTable) || !TableExists(*pDatabase, kAttributesTable)) {
        return false;
    }
    return ReadLibraryRows(BuildLibraryQuery());
}

void ScanPhotos::DecideTrashState()
{
    const CVersion& version = pDevice->info.productVersion;
    bool trashState = false;
    if (IsKnownVersion(version)) {
        trashState = version.major >= kFirstTrashStateMajor;
    } else {
        trashState = ColumnExists(*pDatabase, kAssetTableAsStored, kTrashedColumn) ||
                     ColumnExists(*pDatabase, kAssetTable, kTrashedColumn);
    }
    // The request's bit is replaced, whatever it carried.
    flags.bits &= ~(1u << SCAN_FLAG_TRASH_STATE);
    if (trashState) {
        flags.Set(SCAN_FLAG_TRASH_STATE);
    }
}

std::string ScanPhotos::BuildLibraryQuery()
{
    DecideTrashState();
    return flags.Test(SCAN_FLAG_TRASH_STATE) ? kQueryWithTrashState : kQueryWithoutTrashState;
}

bool ScanPhotos::ReadLibraryRows(const std::string& query)
{
    const std::size_t first = results.size();
    bool complete = true;
    try {
        SQLite::Statement statement(*pDatabase, query);
        while (statement.executeStep()) {
            if (stop) {
                return false;
            }
            std::unique_ptr<RI_Photo> record = MakeLibraryRecord(statement, flags);
            if (!record) {
                continue;
            }
            if (flags.Test(SCAN_FLAG_MOUNTED_FS)) {
                record->PathFile = record->DevPath;
            }
            results.push_back(std::move(record));
        }
    } catch (const std::exception&) {
        // Records made before the failure stay; the scan as a whole reports it.
        complete = false;
    }
    if (!flags.Test(SCAN_FLAG_MOUNTED_FS)) {
        LocateLibraryFiles(first);
    }
    return complete;
}

RI_Photo& ScanPhotos::PhotoResult(std::size_t index) const
{
    return static_cast<RI_Photo&>(*results[index]);
}

void ScanPhotos::LocateLibraryFiles(std::size_t first)
{
    if (!flags.Test(SCAN_FLAG_UNPACKED_BACKUP)) {
        LocateThroughManifest(first);
        return;
    }
    for (std::size_t index = first; index < results.size(); ++index) {
        LocateInUnpackedBackup(PhotoResult(index));
    }
}

void ScanPhotos::LocateThroughManifest(std::size_t first)
{
    if (stop || pBackup == nullptr) {
        return;
    }
    if (!libraryFiles) {
        libraryFiles = std::make_unique<LibraryFileIndex>(pBackup->entries);
    }
    std::vector<LibraryFileIndex::Row> rows;
    rows.reserve(results.size() - first);
    for (std::size_t index = first; index < results.size(); ++index) {
        const RI_Photo& record = PhotoResult(index);
        rows.push_back({record.DevPath, Utf8ToWide(record.DevThumbPath)});
    }
    const std::optional<std::vector<LibraryFileIndex::Match>> matches =
        libraryFiles->FindAll(std::move(rows), [this] { return stop.load(); });
    if (!matches) {
        return;  // stopped: the scan reports it
    }
    for (std::size_t index = first; index < results.size(); ++index) {
        RI_Photo& record = PhotoResult(index);
        const LibraryFileIndex::Match& match = (*matches)[index - first];
        if (match.pathFile != nullptr) {
            record.PathFile = *match.pathFile;
        }
        if (match.thumbPathFile != nullptr) {
            record.ThumbPathFile = *match.thumbPathFile;
        }
    }
    // Videos without a thumbnail get one in record order, in which their copies are named.
    for (std::size_t index = first; index < results.size() && !stop; ++index) {
        RI_Photo& record = PhotoResult(index);
        if (record.Flags.Test(RI_FLAG_VIDEO) && record.ThumbPathFile.empty()) {
            AttachVideoThumbnail(record);
        }
    }
}

void ScanPhotos::LocateInUnpackedBackup(RI_Photo& record) const
{
    if (!flags.Test(SCAN_FLAG_CAMERA_ROLL_DIR) || pBackup == nullptr) {
        return;
    }
    const std::u16string base = pBackup->backupDir + kUnpackedCameraRollDir;
    if (!record.DevThumbPath.empty()) {
        const std::u16string thumbnail = base + Utf8ToWide(record.DevThumbPath);
        if (WindowsFileObj(thumbnail).Exists()) {
            record.PathFile = thumbnail;
            return;
        }
    }
    if (!record.DevPath.empty() && WindowsFileObj(base + record.DevPath).Exists()) {
        record.PathFile = base + record.DevPath;
    }
}

} // namespace Corvane
