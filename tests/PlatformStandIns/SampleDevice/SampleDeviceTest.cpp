/*
 * Checks the sample device folder built into `SAMPLE_DEVICE_DIR` without changing it. Photo
 * library rows must match their media files and thumbnails. `device.plist` must carry the expected
 * identity, and `SampleDeviceMaker::Make` must reproduce every file with the same bytes and times.
 * `BackupWriter` must copy the library and every asset with its thumbnail into a backup.
 * `PictureSize` and `BigEndian32` read picture dimensions straight from header bytes.
 */
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"
#include "PlatformStandIns/SampleDevice/SampleExtraFiles.h"

#include "PlatformStandIns/BackupWriter/BackupWriter.h"

#include "tests/Support/FileContents.h"
#include "tests/Support/TestFiles.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using StandIn::StringItem;
using StandIn::SampleDeviceMaker;
namespace SampleDevice = StandIn::SampleDevice;

// Every asset of the library with its file size.
constexpr const char* kAssetRows =
    "SELECT g.ZDIRECTORY, g.ZFILENAME, g.ZKIND, g.ZWIDTH, g.ZHEIGHT, g.ZDATECREATED, g.ZMODIFICATIONDATE, "
    "g.ZTRASHEDSTATE, g.ZUUID, a.ZORIGINALFILESIZE FROM ZGENERICASSET AS g "
    "LEFT JOIN ZADDITIONALASSETATTRIBUTES AS a ON g.Z_PK = a.ZASSET";

// Reads four bytes, most significant first; bytes 00 00 01 E0 give 480. `at` throws past the end
// of the string.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// Width and height from a JPEG's frame header or a PNG's IHDR chunk; nothing for other bytes.
std::optional<std::pair<int, int>> PictureSize(const std::string& bytes)
{
    // After the 8-byte signature come a 4-byte chunk length and then the chunk type at offset 12.
    // Width and height follow at 16 and 20.
    if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && bytes.substr(12, 4) == "IHDR") {
        return std::pair{static_cast<int>(BigEndian32(bytes, 16)), static_cast<int>(BigEndian32(bytes, 20))};
    }
    // Anything that starts with neither signature gives no size.
    if (bytes.rfind("\xFF\xD8", 0) != 0) {
        return std::nullopt;
    }
    // `at` points at a segment's marker, and the 16-bit length at `at + 2` counts itself and the
    // payload. The `at + 9` bound keeps the frame-header reads, which reach `at + 8`, inside the
    // data. A segment at 2 with length 16 puts the next one at 20.
    for (std::size_t at = 2; at + 9 < bytes.size();) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const auto length = (BigEndian32(bytes, at) & 0xFFFF);
        if (marker >= 0xC0 && marker <= 0xC3) {
            // One byte after the length comes the height, then the width. So the high half of this
            // word is the height and the low half is the width.
            const auto dims = BigEndian32(bytes, at + 5);
            return std::pair{static_cast<int>(dims & 0xFFFF), static_cast<int>(dims >> 16)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// The sample device the build made; the tests only read it.
class SampleDeviceTest : public testing::Test {
protected:
    // A scratch folder for the copy and backup tests write, so the build's device is never
    // changed.
    TempFolder temp_;
    const fs::path device_ = SAMPLE_DEVICE_DIR;
    const fs::path media_ = device_ / "Media";
};

TEST_F(SampleDeviceTest, LibraryRowsMatchTheFilesTheyName)
{
    SQLite::Database db((media_ / "PhotoData/Photos.sqlite").string(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db, kAssetRows);
    int photos = 0, videos = 0, trashedPhotos = 0, trashedVideos = 0;
    while (rows.executeStep()) {
        const std::string directory = rows.getColumn("ZDIRECTORY").getString();
        const std::string name = rows.getColumn("ZFILENAME").getString();
        SCOPED_TRACE(name);
        // Throws if the file the row names does not exist.
        const std::string file = ReadBytes(media_ / directory / name);
        // Through the LEFT JOIN, an asset with no attributes row gives a NULL size, which reads as
        // 0 and fails this check.
        EXPECT_EQ(static_cast<std::int64_t>(file.size()), rows.getColumn("ZORIGINALFILESIZE").getInt64());
        // Dates are in seconds, so the modification must come less than an hour after creation.
        EXPECT_LT(rows.getColumn("ZMODIFICATIONDATE").getDouble() - rows.getColumn("ZDATECREATED").getDouble(), 3600);
        // A UUID in its 36-character text form with hyphens.
        EXPECT_EQ(rows.getColumn("ZUUID").getString().size(), 36u);

        // Each asset's thumbnail lives in a folder named after the asset, under the thumbnail
        // tree.
        const auto thumbnail = ReadBytes(media_ / "PhotoData/Thumbnails/V2" / directory / name / "5005.JPG");
        ASSERT_TRUE(PictureSize(thumbnail)) << "thumbnail is no JPEG";
        // A thumbnail must be narrower than its full picture.
        EXPECT_LT(PictureSize(thumbnail)->first, rows.getColumn("ZWIDTH").getInt());

        const bool trashed = rows.getColumn("ZTRASHEDSTATE").getInt() == 1;
        // Kind 1 rows are checked as videos, whose bytes 4 to 7 name the first box type; every
        // other kind is parsed as a picture.
        if (rows.getColumn("ZKIND").getInt() == 1) {
            ++videos;
            trashedVideos += trashed;
            EXPECT_EQ(file.substr(4, 4), "ftyp");
        } else {
            ++photos;
            trashedPhotos += trashed;
            const auto size = PictureSize(file);
            ASSERT_TRUE(size);
            EXPECT_EQ(size->first, rows.getColumn("ZWIDTH").getInt());
            EXPECT_EQ(size->second, rows.getColumn("ZHEIGHT").getInt());
        }
    }
    // One row for each sample asset, no more, no fewer.
    EXPECT_EQ(photos + videos, static_cast<int>(StandIn::SampleAssets().size()));
    EXPECT_GE(photos, 3);
    EXPECT_GE(videos, 1);
    EXPECT_GE(trashedPhotos, 1);
    EXPECT_GE(trashedVideos, 1);
    // Some, but not all, assets are trashed, so both states are covered.
    EXPECT_LT(trashedPhotos + trashedVideos, photos + videos);

    // A trash date exactly where the trash state says so.
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM ZGENERICASSET WHERE (ZTRASHEDSTATE = 1) != (ZTRASHEDDATE IS NOT NULL)")
                  .getInt(),
              0);
    std::set<std::string> columns;
    SQLite::Statement info(db, "PRAGMA table_info(ZGENERICASSET)");
    while (info.executeStep()) {
        // Column 1 of `table_info` is the column name.
        columns.insert(info.getColumn(1).getString());
    }
    for (const char* column : {"Z_PK", "Z_ENT", "Z_OPT", "ZKIND", "ZSAVEDASSETTYPE", "ZTRASHEDSTATE", "ZTRASHEDDATE",
                               "ZDATECREATED", "ZMODIFICATIONDATE", "ZDIRECTORY", "ZFILENAME", "ZUUID", "ZWIDTH",
                               "ZHEIGHT", "ZHIDDEN", "ZFAVORITE", "ZDURATION", "ZLATITUDE", "ZLONGITUDE"}) {
        EXPECT_EQ(columns.count(column), 1u) << column;
    }
}

TEST_F(SampleDeviceTest, DevicePlistNamesAKnownModelAndMakingIsRepeatable)
{
    const auto device = ParsePlist(ReadBytes(device_ / "device.plist"));
    ASSERT_TRUE(device);
    const std::string udid = StringItem(device.get(), "UDID");
    // A 40-character lowercase hex identifier, which must also appear as `UniqueDeviceID` below.
    EXPECT_EQ(udid.size(), 40u);
    EXPECT_EQ(udid.find_first_not_of("0123456789abcdef"), std::string::npos);
    // `Values` is keyed by domain, with "" as the general domain.
    plist_t general = plist_dict_get_item(plist_dict_get_item(device.get(), "Values"), "");
    ASSERT_TRUE(general);
    EXPECT_EQ(StringItem(general, "DeviceName"), "Sample zUdodu");
    EXPECT_EQ(StringItem(general, "ProductType"), "zUdodu10,3");
    EXPECT_EQ(StringItem(general, "ProductVersion"), "14.4");
    EXPECT_EQ(StringItem(general, "UniqueDeviceID"), udid);
    plist_t disk = plist_dict_get_item(plist_dict_get_item(device.get(), "Values"), "com.apple.disk_usage");
    ASSERT_TRUE(disk);
    EXPECT_TRUE(plist_dict_get_item(disk, "TotalDiskCapacity"));

    // A device made now holds the same bytes as the build's, library and media alike.
    const fs::path again = temp_.Path() / "again";
    // `again` does not exist yet, so `Make` creates it from scratch.
    SampleDeviceMaker::Make(again);
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(device_)) {
        if (entry.is_regular_file()) {
            const auto twin = again / entry.path().lexically_relative(device_);
            EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(twin)) << twin;
            // Modification times must match as well, so `Make` stamps files with fixed times, not
            // the current time.
            EXPECT_EQ(entry.last_write_time(), fs::last_write_time(twin)) << twin;
            ++compared;
        }
    }
    // device.plist, the library, each asset with its thumbnail, the files the library does not
    // list and the thumbnail cache.
    EXPECT_EQ(compared, 2 * StandIn::SampleAssets().size() + 2 +
                            StandIn::SampleExtraMediaFiles().size() +
                            StandIn::SamplePlainFiles().size() + 1);

    // `again` now holds a device, so a second `Make` into it must throw rather than overwrite.
    EXPECT_THROW(SampleDeviceMaker::Make(again), std::runtime_error) << "a folder in use is not overwritten";
}

TEST_F(SampleDeviceTest, BackupHoldsTheLibraryAndItsThumbnails)
{
    using namespace StandIn;
    const fs::path root = temp_.Path() / "Backup";
    // The backup is written under `root` in a folder named after the device's UDID.
    const auto result = BackupWriter().Write(BackupRequest{device_, root, SampleDevice::kProductVersion});
    ASSERT_TRUE(result.Ok()) << result.message;

    const fs::path backup = root / SampleDevice::kUdid;
    // The photo library must be stored byte-for-byte under the file ID shown, in the folder named
    // by the ID's first two characters.
    EXPECT_EQ(ReadBytes(backup / "12/12b144c0bd44f2b3dffd9186d3f9c05b917cee25"), ReadBytes(media_ / "PhotoData/Photos.sqlite"));
    SQLite::Database manifest((backup / "Manifest.db").string(), SQLite::OPEN_READONLY);
    for (const auto& asset : SampleAssets()) {
        for (const auto& path : {fs::path("Media") / asset.directory / asset.fileName,
                                 SampleDeviceMaker::ThumbnailPath("Media", asset)}) {
            // Paths are bound with forward slashes (`generic_string`), so they match the manifest
            // on every platform.
            SQLite::Statement row(manifest, "SELECT fileID FROM Files WHERE domain = 'CameraRollDomain' AND relativePath = ?");
            row.bind(1, path.generic_string());
            ASSERT_TRUE(row.executeStep()) << path;
            const std::string id = row.getColumn(0).getString();
            // A stored file sits at `<first two characters of its ID>/<ID>` and must equal the
            // device file it came from.
            EXPECT_EQ(ReadBytes(backup / id.substr(0, 2) / id), ReadBytes(device_ / path)) << path;
        }
    }
}

} // namespace
