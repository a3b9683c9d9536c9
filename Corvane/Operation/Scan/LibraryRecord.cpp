#include "Corvane/Operation/Scan/LibraryRecord.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <string>

#include "Corvane/Common/SqliteAccess.h"
#include "Corvane/Common/TextConvert.h"

namespace Corvane {

namespace {

// Where a mounted device file system keeps what the library's paths are relative to.
constexpr const char* kMountedMediaRoot = "/mnt2/mobile/Media";
// The library's thumbnail of a file lies at this folder followed by the file's device path.
constexpr const char* kLibraryThumbnailRoot = "/PhotoData/Thumbnails/V2";

constexpr int kUnknownSavedType = -1;
constexpr int kSavedTypeNeverDeleted = 256;
constexpr int kTrashed = 1;
constexpr int kVideoKind = 1;

RI_KIND KindOfSavedType(int savedType)
{
    switch (savedType) {
    case 2:
        return RI_KIND_SAVED_TYPE_2;
    case 3:
        return RI_KIND_SAVED_TYPE_3;
    case kSavedTypeNeverDeleted:
        return RI_KIND_SAVED_TYPE_256;
    default:
        return RI_KIND_OTHER;
    }
}

std::string UuidWithoutDashes(std::string uuid)
{
    uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
    return uuid;
}

} // namespace

std::unique_ptr<RI_Photo> MakeLibraryRecord(SQLite::Statement& row, Flags_32Bits scanFlags)
{
    const std::string directory = GetColumnText(row, "zdirectory", "");
    const std::string fileName = GetColumnText(row, "zfilename", "");
    if (directory.empty() || fileName.empty()) {
        return nullptr;
    }
    std::string devPath = "/" + directory + "/" + fileName;
    if (scanFlags.Test(SCAN_FLAG_MOUNTED_FS)) {
        devPath.insert(0, kMountedMediaRoot);
    }

    auto record = std::make_unique<RI_Photo>();
    record->RiClass = RI_CLASS_PHOTOS;
    record->DevFileName = Utf8ToWide(fileName);
    record->DevPath = Utf8ToWide(devPath);
    record->DevThumbPath = kLibraryThumbnailRoot + devPath;
    record->Width = GetColumnInt(row, "zwidth", 0);
    record->Height = GetColumnInt(row, "zheight", 0);
    record->Created = GetColumnInt64(row, "zdatecreated");
    record->Modified = GetColumnInt64(row, "zmodificationdate");
    record->Size = GetColumnInt(row, "zoriginalfilesize", 0);
    record->Uuid = UuidWithoutDashes(GetColumnHexText(row, "ZUUID", ""));
    const int savedType = GetColumnInt(row, "zsavedassettype", kUnknownSavedType);
    record->Kind = KindOfSavedType(savedType);
    // Only rows the library itself may delete count as deleted when they lie in its trash; the
    // trashed state is a column of the query only when the scan reads it.
    if (scanFlags.Test(SCAN_FLAG_TRASH_STATE) && savedType != kSavedTypeNeverDeleted &&
        GetColumnInt(row, "ZTRASHEDSTATE", 0) == kTrashed) {
        record->Flags.Set(RI_FLAG_DELETED);
    }
    if (GetColumnInt(row, "zkind", 0) == kVideoKind) {
        record->Flags.Set(RI_FLAG_VIDEO);
    }
    return record;
}

} // namespace Corvane
