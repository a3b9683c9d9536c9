/*
 * Checks where the scan keeps its work folders: backup and temp roots below the program folder,
 * and one temp folder per device named from its serial number. It also covers the two prepared
 * photo folders, which each call empties, and video thumbnail paths numbered by one counter that
 * all devices share. Fixture tests give the device a serial number in SetUp, and TearDown removes
 * the folder derived from it.
 */
#include "Corvane/Operation/Scan/WorkFolders.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "tests/Support/DeviceHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// Work folders lie below the test program's folder, which parallel tests share: each test
// uses a serial number of its own and removes its device folder afterwards.
class WorkFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes apart and the test name keeps tests of one
        // process apart; TearDown deletes the folder this serial names, so the serial must be set
        // before anything is written there.
        serial = "T" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        device->info.infos["SerialNumber"] = Utf8ToWide(serial);
    }
    void TearDown() override { fs::remove_all(fs::path(GetDeviceTempDir(*device))); }

    DeviceHandle device = MakeDevice();
    std::string serial;
};

TEST_F(WorkFoldersTest, RootsLieBelowTheProgramFolder)
{
    EXPECT_EQ(GetBackupRootDir(), GetExeDir() + u"ProgramData/Backup/");
    EXPECT_EQ(GetTempRootDir(), GetExeDir() + u"ProgramTemp/");
    // For process 123 this is the temp root plus AMDT123-RootsLieBelowTheProgramFolder and a
    // slash.
    EXPECT_EQ(GetDeviceTempDir(*device), GetTempRootDir() + u"AMD" + Utf8ToWide(serial) + u"/");
}

struct SerialCase {
    const char16_t* serial;
    const char16_t* folderName;
};

void PrintTo(const SerialCase& c, std::ostream* out)
{
    *out << WideToUtf8(c.folderName);
}

class DeviceDirNameTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(DeviceDirNameTest, SerialNumberBecomesOnePlainFolderName)
{
    DeviceHandle device = MakeDevice();
    device->info.infos["SerialNumber"] = GetParam().serial;
    EXPECT_EQ(GetDeviceDirName(*device), GetParam().folderName);
}

// In these cases each character other than ASCII letters, digits, '-' and '_' becomes one '_', so
// "../../etc" turns its six dots and slashes into six underscores and the name cannot climb out of
// the temp root.
INSTANTIATE_TEST_SUITE_P(Serials, DeviceDirNameTest,
                         ::testing::Values(SerialCase{u"C39XK1ABHG7F", u"AMDC39XK1ABHG7F"},
                                           SerialCase{u"ab-cd_09", u"AMDab-cd_09"},
                                           SerialCase{u"../../etc", u"AMD______etc"},
                                           SerialCase{u"a/b\\c:d", u"AMDa_b_c_d"},
                                           SerialCase{u"x y.z", u"AMDx_y_z"},
                                           SerialCase{u"caf\u00e9", u"AMDcaf_"}));

TEST(DeviceDirName, DevicesWithoutSerialNumberShareTheFolderAMD)
{
    DeviceHandle first = MakeDevice();
    DeviceHandle second = MakeDevice();
    // Without a serial number both devices get the bare prefix, so they share one work folder.
    EXPECT_EQ(GetDeviceDirName(*first), u"AMD");
    EXPECT_EQ(GetDeviceDirName(*second), u"AMD");
}

TEST_F(WorkFoldersTest, PreparedFoldersAreEmptiedAndMadeAgain)
{
    for (const auto prepare : {&PrepareIthmbDir, &PrepareOtherPhotosDir}) {
        const std::u16string dir = prepare(*device);
        ASSERT_TRUE(fs::is_directory(fs::path(dir)));
        fs::create_directories(fs::path(dir + u"sub"));
        std::ofstream(fs::path(dir + u"sub/old.jpg")) << "earlier scan";
        std::ofstream(fs::path(dir + u"old.bmp")) << "earlier scan";

        // Preparing again over a folder that holds a file and a nested folder must give the same
        // path, with the folder still present and now empty.
        EXPECT_EQ(prepare(*device), dir);
        EXPECT_TRUE(fs::is_directory(fs::path(dir)));
        EXPECT_TRUE(fs::is_empty(fs::path(dir)));
    }
    EXPECT_EQ(PrepareIthmbDir(*device), GetDeviceTempDir(*device) + u"Ithmb/");
    EXPECT_EQ(PrepareOtherPhotosDir(*device), GetDeviceTempDir(*device) + u"OtherPhotos/");
}

// CTest runs every test in a process of its own, so this is the library's first thumbnail.
TEST_F(WorkFoldersTest, VideoThumbnailsCountOnAcrossDevicesFromZero)
{
    DeviceHandle other = MakeDevice();
    // The counter belongs to the process, not the device: the second device continues at 1 and the
    // first device then gets 2.
    EXPECT_EQ(NextVideoThumbPath(*device), GetDeviceTempDir(*device) + u"OtherPhotos/0_VideoThumb.jpg");
    EXPECT_EQ(NextVideoThumbPath(*other), GetDeviceTempDir(*other) + u"OtherPhotos/1_VideoThumb.jpg");
    EXPECT_EQ(NextVideoThumbPath(*device), GetDeviceTempDir(*device) + u"OtherPhotos/2_VideoThumb.jpg");
}

} // namespace
} // namespace Corvane
