/*
 * Tests ScanPhotos::ReadPhotoLibrary against libraries written by WritePhotoLibrary into an
 * MbdbBackup. The fixture stores the library and media files, writes and opens the manifest, then
 * sets flags, a FakeDevice with a chosen product version, and the manifest on the scanner before
 * running the library step alone. Cases cover how version or column decides trash handling, which
 * saved asset types are read, how a row maps to an RI_Photo, file lookup in packed and unpacked
 * backups, and inputs that make the step fail: no library, a FIFO, no attributes table, or a
 * stopped scan.
 */
#include "Corvane/Operation/Scan/ScanPhotos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/FakeDevice.h"
#include "tests/Corvane/Operation/Scan/MbdbBackup.h"
#include "tests/Corvane/Operation/Scan/PhotoLibraryFile.h"

namespace Corvane::ScanTests {
namespace {

namespace fs = std::filesystem;

// An empty list yields flags with no bit set.
Flags_32Bits FlagsOf(std::initializer_list<std::uint32_t> bits)
{
    Flags_32Bits flags;
    for (std::uint32_t bit : bits) {
        flags.Set(bit);
    }
    return flags;
}

// One backup in a temporary folder holding a photo library, and a scanner set up as its Scan
// sets itself up, so that the library step can be run alone.
class PhotoLibraryScanTest : public ::testing::Test {
protected:
    // This is the folder the backup member was built with. Members are built in declaration order,
    // so temp exists before backup uses its path.
    fs::path BackupDir() const { return temp.Path() / "backup"; }

    // Writes the library and the listed camera-roll files into the backup and opens its manifest.
    void MakeBackup(const std::vector<LibraryRow>& rows, const LibraryShape& shape = {},
                    const std::vector<std::string>& mediaFiles = {})
    {
        // The library is first written beside the backup and then copied in, because AddFileFrom
        // copies from a local file. A later test reuses this copy.
        const fs::path library = temp.Path() / "Photos.sqlite";
        WritePhotoLibrary(library, rows, shape);
        backup.AddFileFrom(kCameraRollDomain, kLibraryPath, library);
        for (const std::string& path : mediaFiles) {
            backup.AddFile(kCameraRollDomain, path);
        }
        // Written after all adds so the manifest lists the library and every media file.
        backup.WriteManifest();
        // As a gtest ASSERT inside a helper, a failing open returns only from MakeBackup; callers
        // then see the failure through ReadLibrary.
        ASSERT_TRUE(manifest.Open(CVersion{9, 3, 0, 0}, WidePath(BackupDir()) + u"/"));
    }

    std::u16string StoredPath(const std::string& relativePath) const
    {
        return WidePath(backup.StoredPath(kCameraRollDomain, relativePath));
    }

    // Flags are replaced, not merged, on each call, so a second call with other flags starts
    // fresh. Tests that read twice clear scanner.results themselves.
    bool ReadLibrary(const CVersion& version, Flags_32Bits flags = {})
    {
        device.info.productVersion = version;
        scanner.flags = flags;
        scanner.pDevice = &device;
        scanner.pBackup = &manifest;
        return scanner.ReadPhotoLibrary();
    }

    // at throws if the index is out of range. The cast assumes the photo step puts only RI_Photo
    // objects in results.
    const RI_Photo& Record(std::size_t index) const { return static_cast<const RI_Photo&>(*scanner.results.at(index)); }

    TempFolder temp;
    MbdbBackup backup{temp.Path() / "backup"};
    BackupManifest manifest;
    FakeDevice device;
    ScanPhotos scanner;
};

struct TrashStateCase {
    const char* name;
    CVersion version;
    LibraryShape shape;
    bool trashQuery;  // the query reads the trashed state, and a trashed row is marked deleted
    bool read;        // the library step succeeds
};

// Lets gtest print the case's name instead of its raw bytes in failure messages.
void PrintTo(const TrashStateCase& value, std::ostream* out)
{
    *out << value.name;
}


class TrashStateTest : public PhotoLibraryScanTest, public ::testing::WithParamInterface<TrashStateCase> {};

// A single trashed row is read with the trash bit already set in the request. The flag tested
// after the read therefore shows the scanner's own decision, not the request.
TEST_P(TrashStateTest, VersionOrColumnsDecideWhetherTrashedRowsAreDeleted)
{
    const TrashStateCase& c = GetParam();
    LibraryRow trashed;
    trashed.trashedState = 1;
    MakeBackup({trashed}, c.shape);
    // Whatever the request carries in the trash-state bit is replaced.
    ASSERT_EQ(ReadLibrary(c.version, FlagsOf({SCAN_FLAG_TRASH_STATE})), c.read);
    EXPECT_EQ(scanner.flags.Test(SCAN_FLAG_TRASH_STATE), c.trashQuery);
    if (c.read) {
        ASSERT_EQ(scanner.results.size(), 1u);
        EXPECT_EQ(Record(0).Flags.Test(RI_FLAG_DELETED), c.trashQuery);
    }
}

// A LibraryShape is written as {trashedStateColumn, attributesTable, tableNamesInCapitals}.
// Version 7 reads without the trash query, while 8 and 14 use it. An all-zero version falls back
// to whether the column exists, with either table-name case. Each case's name becomes the
// test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrashStateTest,
    ::testing::Values(TrashStateCase{"Version7", {7, 1, 2, 0}, {}, false, true},
                      TrashStateCase{"Version8", {8, 0, 0, 0}, {}, true, true},
                      TrashStateCase{"Version14", {14, 4, 0, 0}, {}, true, true},
                      TrashStateCase{"UnknownVersionWithColumn", {0, 0, 0, 0}, {}, true, true},
                      TrashStateCase{"UnknownVersionWithColumnLowerCaseTables", {0, 0, 0, 0}, {true, true, false}, true, true},
                      TrashStateCase{"UnknownVersionWithoutColumn", {0, 0, 0, 0}, {false, true, true}, false, true},
                      // The query then names a column the library lacks: no records at all.
                      TrashStateCase{"Version8WithoutColumn", {8, 0, 0, 0}, {false, true, true}, true, false}),
    [](const ::testing::TestParamInfo<TrashStateCase>& param) { return std::string(param.param.name); });

// Eight types are given, but only 2, 3 and 256 produce records, kept in row order.
TEST_F(PhotoLibraryScanTest, OnlySavedTypes2And3And256AreRead)
{
    std::vector<LibraryRow> rows;
    for (const int type : {0, 1, 2, 3, 4, 6, 256, 257}) {
        LibraryRow row;
        row.savedAssetType = type;
        row.fileName = "IMG_" + std::to_string(type) + ".JPG";
        rows.push_back(row);
    }
    MakeBackup(rows);
    ASSERT_TRUE(ReadLibrary({14, 4, 0, 0}));
    ASSERT_EQ(scanner.results.size(), 3u);
    EXPECT_EQ(Record(0).Kind, RI_KIND_SAVED_TYPE_2);
    EXPECT_EQ(Record(1).Kind, RI_KIND_SAVED_TYPE_3);
    EXPECT_EQ(Record(2).Kind, RI_KIND_SAVED_TYPE_256);
}

// All three rows are trashed at version 9. Types 2 and 3 come back deleted, and 256 does not.
TEST_F(PhotoLibraryScanTest, SavedType256IsNeverDeleted)
{
    std::vector<LibraryRow> rows(3);
    const int types[] = {2, 3, 256};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].savedAssetType = types[i];
        rows[i].trashedState = 1;
    }
    MakeBackup(rows);
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}));
    ASSERT_EQ(scanner.results.size(), 3u);
    EXPECT_EQ(Record(0).Kind, RI_KIND_SAVED_TYPE_2);
    EXPECT_TRUE(Record(0).Flags.Test(RI_FLAG_DELETED));
    EXPECT_EQ(Record(1).Kind, RI_KIND_SAVED_TYPE_3);
    EXPECT_TRUE(Record(1).Flags.Test(RI_FLAG_DELETED));
    EXPECT_EQ(Record(2).Kind, RI_KIND_SAVED_TYPE_256);
    EXPECT_FALSE(Record(2).Flags.Test(RI_FLAG_DELETED));
}

// The first row is a video with a NULL width and no attributes row. The second row keeps every
// default except a blob UUID.
TEST_F(PhotoLibraryScanTest, RowBecomesRecord)
{
    LibraryRow video;
    video.directory = "DCIM/100APPLE";
    video.fileName = "IMG_0007.MOV";
    video.kind = 1;
    video.savedAssetType = 2;
    video.width = std::nullopt;
    video.height = 1080;
    video.created = 600000000.75;
    video.modified = 600000100.25;
    video.uuid = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
    video.originalFileSize = std::nullopt;
    LibraryRow blobUuid;
    // The explicit length keeps the embedded zero byte, which a C-string constructor would cut.
    blobUuid.uuid = std::string("\x01\xAB\x00\xFF", 4);
    blobUuid.uuidAsBlob = true;
    MakeBackup({video, blobUuid});
    ASSERT_TRUE(ReadLibrary({12, 0, 0, 0}));
    ASSERT_EQ(scanner.results.size(), 2u);

    const RI_Photo& record = Record(0);
    EXPECT_EQ(record.RiClass, RI_CLASS_PHOTOS);
    EXPECT_EQ(record.DevFileName, u"IMG_0007.MOV");
    // DevPath is "/" + directory + "/" + file name, and DevThumbPath prefixes
    // "/PhotoData/Thumbnails/V2" to that path.
    EXPECT_EQ(record.DevPath, u"/DCIM/100APPLE/IMG_0007.MOV");
    EXPECT_EQ(record.DevThumbPath, "/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0007.MOV");
    EXPECT_EQ(record.Width, 0);  // NULL
    EXPECT_EQ(record.Height, 1080);
    EXPECT_EQ(record.Created, 600000000);  // the fraction is cut
    EXPECT_EQ(record.Modified, 600000100);
    EXPECT_EQ(record.Size, 0);  // no attributes row
    // The dashes of the text UUID are dropped.
    EXPECT_EQ(record.Uuid, "0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    EXPECT_EQ(record.Kind, RI_KIND_SAVED_TYPE_2);
    EXPECT_EQ(record.Flags.bits, 0x4u);  // a video, not deleted
    EXPECT_EQ(record.PathFile, u"");     // not in the backup
    EXPECT_EQ(record.ThumbPathFile, u"");

    // The blob UUID is written out as uppercase hex, one pair per byte, so 0x01 0xAB 0x00 0xFF
    // gives "01AB00FF".
    EXPECT_EQ(Record(1).Uuid, "01AB00FF");
    // A default row has an attributes row, so its size and width come through.
    EXPECT_EQ(Record(1).Size, 2500000);
    EXPECT_EQ(Record(1).Width, 4032);
}

// Rows 0 to 3 each lack a folder or file name, through NULL or empty text. Only row 4, renamed so
// it can be told apart, is kept.
TEST_F(PhotoLibraryScanTest, RowsWithoutFolderOrFileNameAreSkipped)
{
    std::vector<LibraryRow> rows(5);
    rows[0].directory = std::nullopt;
    rows[1].directory = "";
    rows[2].fileName = std::nullopt;
    rows[3].fileName = "";
    rows[4].fileName = "IMG_0005.JPG";
    MakeBackup(rows);
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}));
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).DevFileName, u"IMG_0005.JPG");
}

// With the mounted-file-system flag, DevPath gains the "/mnt2/mobile/Media" prefix and is used as
// PathFile as it stands. The copy stored in the backup is not used, and no thumbnail file is set.
TEST_F(PhotoLibraryScanTest, MountedFileSystemPathsServeAsLocalPaths)
{
    MakeBackup({LibraryRow{}}, {}, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}, FlagsOf({SCAN_FLAG_MOUNTED_FS})));
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).DevPath, u"/mnt2/mobile/Media/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(Record(0).PathFile, u"/mnt2/mobile/Media/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(Record(0).DevThumbPath, "/PhotoData/Thumbnails/V2/mnt2/mobile/Media/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(Record(0).ThumbPathFile, u"");
}

// The stored names differ in letter case from the row's DCIM/100APPLE/IMG_0001.JPG yet still
// match. The thumbnail is the file inside the folder named after the image, and IMG_0002 must not
// be picked.
TEST_F(PhotoLibraryScanTest, FullSizeFileAndThumbnailAreFoundWhateverTheirLetterCase)
{
    MakeBackup({LibraryRow{}}, {},
               {"Media/PhotoData/Thumbnails/V2/dcim/100apple/img_0001.jpg/5005.JPG", "MEDIA/dcim/100APPLE/img_0001.JPG",
                "Media/DCIM/100APPLE/IMG_0002.JPG"});
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}));
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).PathFile, StoredPath("MEDIA/dcim/100APPLE/img_0001.JPG"));
    EXPECT_EQ(Record(0).ThumbPathFile, StoredPath("Media/PhotoData/Thumbnails/V2/dcim/100apple/img_0001.jpg/5005.JPG"));
}

// The same scanner reading the library of another backup finds that backup's files.
TEST_F(PhotoLibraryScanTest, EachLibraryReadLocatesFilesInItsOwnBackup)
{
    // The first read runs against the fixture's backup. The second reuses the same scanner, flags
    // and device, and changes only pBackup.
    MakeBackup({LibraryRow{}}, {}, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}));

    const fs::path otherDir = temp.Path() / "other";
    MbdbBackup other{otherDir};
    // Reuses the library MakeBackup left in the temporary folder.
    other.AddFileFrom(kCameraRollDomain, kLibraryPath, temp.Path() / "Photos.sqlite");
    other.AddFile(kCameraRollDomain, "Media/DCIM/100APPLE/IMG_0001.JPG");
    other.WriteManifest();
    BackupManifest otherManifest;
    ASSERT_TRUE(otherManifest.Open(CVersion{9, 3, 0, 0}, WidePath(otherDir) + u"/"));
    // Cleared so Record(0) is the second read's record.
    scanner.results.clear();
    scanner.pBackup = &otherManifest;
    ASSERT_TRUE(scanner.ReadPhotoLibrary());
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).PathFile, WidePath(other.StoredPath(kCameraRollDomain, "Media/DCIM/100APPLE/IMG_0001.JPG")));
}

// The manifest opens without a library, but the library step fails and adds nothing.
TEST_F(PhotoLibraryScanTest, BackupWithoutLibraryGivesNoRecords)
{
    backup.AddFile(kCameraRollDomain, "Media/DCIM/100APPLE/IMG_0001.JPG");
    backup.WriteManifest();
    ASSERT_TRUE(manifest.Open(CVersion{9, 3, 0, 0}, WidePath(BackupDir()) + u"/"));
    EXPECT_FALSE(ReadLibrary({9, 0, 0, 0}));
    EXPECT_TRUE(scanner.results.empty());
}

// A stored library that became a FIFO, or a link to one, once the backup was indexed: opening it
// would wait for a writer for good.
TEST_F(PhotoLibraryScanTest, LibraryThatIsAFifoIsNotRead)
{
    MakeBackup({LibraryRow{}});
    // The manifest still lists this stored path. Only the file behind it is swapped below.
    const fs::path stored = backup.StoredPath(kCameraRollDomain, kLibraryPath);
    const fs::path fifo = temp.Path() / "fifo";
    // mkfifo is the POSIX call from sys/stat.h. The first FIFO is the target of the symbolic link
    // case.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Both forms are tried in turn, and the message names which one failed.
    for (const bool asLink : {false, true}) {
        fs::remove(stored);
        if (asLink) {
            fs::create_symlink(fifo, stored);
        } else {
            ASSERT_EQ(mkfifo(stored.c_str(), 0600), 0);
        }
        EXPECT_FALSE(ReadLibrary({9, 0, 0, 0})) << (asLink ? "link" : "FIFO");
        EXPECT_TRUE(scanner.results.empty());
    }
}

TEST_F(PhotoLibraryScanTest, LibraryWithoutAttributesTableIsNotRead)
{
    // The shape drops only the attributes table, so the asset rows exist but the step still fails
    // with no records.
    MakeBackup({LibraryRow{}}, {true, false, true});
    EXPECT_FALSE(ReadLibrary({9, 0, 0, 0}));
    EXPECT_TRUE(scanner.results.empty());
}

TEST_F(PhotoLibraryScanTest, StoppedScanReadsNoRow)
{
    MakeBackup({LibraryRow{}});
    // The stop request is set before the call, so the step returns false before any row is turned
    // into a record.
    scanner.stop = true;
    EXPECT_FALSE(ReadLibrary({9, 0, 0, 0}));
    EXPECT_TRUE(scanner.results.empty());
}

// A backup unpacked into folders: the library lies under its identifier, and the files under
// the camera roll's folder, found by path.
class UnpackedBackupTest : public PhotoLibraryScanTest {
protected:
    // No Manifest.mbdb is written. The library is placed directly under its identifier, and the
    // manifest fields are set by hand instead of through Open.
    void SetUp() override
    {
        fs::create_directories(BackupDir());
        WritePhotoLibrary(BackupDir() / fs::path(ScanPhotos::LibraryFileId), {LibraryRow{}});
        manifest.backupDir = WidePath(BackupDir()) + u"/";
        manifest.iosVersion = CVersion{9, 0, 0, 0};
    }

    // relative_path strips the leading "/", so "/DCIM/100APPLE/IMG_0001.JPG" lands at
    // backup/CameraRollDomain/Media/DCIM/100APPLE/IMG_0001.JPG.
    void PutCameraRollFile(const std::string& path) const
    {
        const fs::path file = BackupDir() / "CameraRollDomain" / "Media" / fs::path(path).relative_path();
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "file";
    }

    // The expected string joins with backslashes and appends the path as given, leading "/"
    // included, so it must match the scanner's own spelling exactly.
    std::u16string CameraRollPath(const std::string& path) const
    {
        return manifest.backupDir + u"CameraRollDomain\\Media\\" + Utf8ToWide(path);
    }
};

TEST_F(UnpackedBackupTest, ManifestWithoutFilesIsReadOnlyForUnpackedBackup)
{
    // Without the unpacked-backup flag, a manifest that lists no files gives no library. With the
    // flag, the library under its identifier is read.
    EXPECT_FALSE(ReadLibrary({9, 0, 0, 0}));
    EXPECT_TRUE(ReadLibrary({9, 0, 0, 0}, FlagsOf({SCAN_FLAG_UNPACKED_BACKUP})));
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).PathFile, u"");  // no camera-roll folder asked for: nothing looked for
}

// With only the full-size file present, it becomes PathFile. Once a thumbnail exists, the
// thumbnail takes PathFile and ThumbPathFile stays empty.
TEST_F(UnpackedBackupTest, ThumbnailIsPreferredThenTheFullSizeFile)
{
    PutCameraRollFile("/DCIM/100APPLE/IMG_0001.JPG");
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}, FlagsOf({SCAN_FLAG_UNPACKED_BACKUP, SCAN_FLAG_CAMERA_ROLL_DIR})));
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).PathFile, CameraRollPath("/DCIM/100APPLE/IMG_0001.JPG"));

    PutCameraRollFile("/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG");
    scanner.results.clear();
    ASSERT_TRUE(ReadLibrary({9, 0, 0, 0}, FlagsOf({SCAN_FLAG_UNPACKED_BACKUP, SCAN_FLAG_CAMERA_ROLL_DIR})));
    ASSERT_EQ(scanner.results.size(), 1u);
    EXPECT_EQ(Record(0).PathFile, CameraRollPath("/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG"));
    EXPECT_EQ(Record(0).ThumbPathFile, u"");
}

} // namespace
} // namespace Corvane::ScanTests
