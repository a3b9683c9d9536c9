// The whole road of a scan on the sample device: its backup, written the way the backup tool
// writes it, scanned through the engine's scan entry point.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "Corvane/Operation/Scan/ScanDriver.h"
#include "PlatformStandIns/BackupWriter/BackupWriter.h"
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"
#include "tests/Corvane/Operation/Apple/Backup/CoreFoundationStandIn.h"
#include "tests/Corvane/Operation/Apple/Backup/ManifestThroughXml.h"
#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/ProgramFolderDevice.h"
#include "tests/Support/SampleDeviceCopy.h"

namespace Corvane::ScanTests {
namespace {

namespace fs = std::filesystem;

struct BackupLayout {
    const char* name;
    const char* productVersion;
    CVersion version;
};

void PrintTo(const BackupLayout& value, std::ostream* out)
{
    *out << value.name;
}


class SampleDeviceScanTest : public ::testing::TestWithParam<BackupLayout> {};

// Backs the sample device up below the program folder, in the folder of `device`.
void BackUpSampleDevice(const fs::path& deviceDir, const ProgramFolderDevice& device, const char* productVersion)
{
    // The writer names the backup folder after the sample device's own identifier; the test
    // moves it to an identifier of its own so that tests running side by side do not meet.
    const fs::path staging = device.BackupRoot() / ("staging-" + device.Udid());
    StandIn::BackupWriter writer;
    const StandIn::BackupWriteResult written = writer.Write({deviceDir, staging, productVersion});
    ASSERT_TRUE(written.Ok()) << written.message;
    fs::rename(staging / StandIn::SampleDevice::kUdid, device.BackupDir());
    fs::remove_all(staging);
}

TEST_P(SampleDeviceScanTest, FindsEveryLibraryAssetWithItsFilesAndTrashState)
{
    const CoreFoundationStandIn coreFoundation;  // Manifest.db's records are read through it
    TempFolder temp;
    const fs::path deviceDir = temp.Path() / "device";
    CopySampleDevice(deviceDir);
    ProgramFolderDevice device{GetParam().version};
    BackUpSampleDevice(deviceDir, device, GetParam().productVersion);

    ScanClasses photos;
    photos.items[photos.count++] = RI_CLASS_PHOTOS;
    Flags_32Bits flags;
    flags.Set(SCAN_FLAG_DEVICE_SWEEP);  // as the program asks
    void* buffer = nullptr;
    {
        ScanControl control;
        buffer = ScanVozeradoInfos(&control, device.get(), flags, &photos);
    }
    ASSERT_NE(buffer, nullptr);
    auto records = ReadVozeradoInfos(PersistentBufferContent(buffer));
    FreePersistentBuffer(buffer);
    ASSERT_TRUE(records.has_value());

    std::map<std::u16string, const RI_Photo*> byDevPath;
    for (const auto& record : *records) {
        byDevPath[record->DevPath] = record.get();
    }
    const fs::path mediaRoot = deviceDir / "Media";
    for (const StandIn::SampleAsset& asset : StandIn::SampleAssets()) {
        const std::string devPath = std::string("/") + asset.directory + "/" + asset.fileName;
        SCOPED_TRACE(devPath);
        const auto found = byDevPath.find(Utf8ToWide(devPath));
        ASSERT_NE(found, byDevPath.end());
        const RI_Photo& record = *found->second;
        EXPECT_EQ(record.DevFileName, Utf8ToWide(asset.fileName));
        EXPECT_EQ(record.Width, asset.width);
        EXPECT_EQ(record.Height, asset.height);
        EXPECT_EQ(record.Flags.Test(RI_FLAG_DELETED), asset.trashed != 0);
        EXPECT_EQ(record.Flags.Test(RI_FLAG_VIDEO), asset.kind == StandIn::AssetKind::Video);
        ASSERT_FALSE(record.PathFile.empty());
        EXPECT_EQ(ReadFileBytes(ToSystemPath(record.PathFile)), ReadFileBytes(mediaRoot / asset.directory / asset.fileName));
        ASSERT_FALSE(record.ThumbPathFile.empty());
        EXPECT_EQ(ReadFileBytes(ToSystemPath(record.ThumbPathFile)),
                  ReadFileBytes(StandIn::SampleDeviceMaker::ThumbnailPath(mediaRoot, asset)));
    }
}

// The sample device's Manifest.db, as the backup writer makes it: every record read in place
// gives the fields the XML road through CoreFoundation gives.
TEST(SampleDeviceManifest, RecordsReadInPlaceGiveWhatTheXmlRoadGives)
{
    const CoreFoundationStandIn coreFoundation;
    TempFolder temp;
    const fs::path deviceDir = temp.Path() / "device";
    CopySampleDevice(deviceDir);
    ProgramFolderDevice device{CVersion{14, 4, 0, 0}};
    BackUpSampleDevice(deviceDir, device, "14.4");

    const fs::path manifestDb = device.BackupDir() / "Manifest.db";
    SQLite::Database db(manifestDb.string(), SQLite::OPEN_READONLY);
    BackupManifest manifest;
    ASSERT_TRUE(manifest.ReadManifestDb(db));
    const std::vector<ManifestEntry> throughXml = ReadManifestDbThroughXml(manifestDb);
    ASSERT_EQ(manifest.entries.size(), throughXml.size());
    ASSERT_FALSE(throughXml.empty());
    std::size_t withSize = 0;
    for (std::size_t i = 0; i < throughXml.size(); ++i) {
        EXPECT_EQ(EntryFields(manifest.entries[i]), EntryFields(throughXml[i])) << throughXml[i].relativePath;
        withSize += manifest.entries[i].size != 0 ? 1 : 0;
    }
    EXPECT_GT(withSize, 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleDeviceScanTest,
                         ::testing::Values(BackupLayout{"ManifestMbdb", "9.3.5", CVersion{9, 3, 5, 0}},
                                           BackupLayout{"ManifestDb", "14.4", CVersion{14, 4, 0, 0}}),
                         [](const ::testing::TestParamInfo<BackupLayout>& layout) { return std::string(layout.param.name); });

} // namespace
} // namespace Corvane::ScanTests
