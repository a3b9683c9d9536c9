// The device reached the way the engine reaches it: Apple's libraries (the stand-ins) bound from
// a simulated installation, a device announced by the library, attached, its media listed and
// copied, and its backup opened once the backup tool's stand-in has written it. Binding changes
// the process's folder and PATH, so CTest runs each of these tests in a process of its own.
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Device/Apple/AppleDevice.h"
#include "Corvane/Device/Apple/MediaFiles.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/WorkFolders.h"
#include "PlatformStandIns/BackupWriter/BackupWriter.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/DeviceHandle.h"
#include "tests/Support/PluggedSampleDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

class SimulatedDeviceTest : public ::testing::Test {
protected:
    // Plugs in the sample device under an identifier of this process, so that backups of
    // parallel tests never meet.
    void Start(const std::string& refusedService = {})
    {
        ASSERT_NO_FATAL_FAILURE(plugged.Plug({udid, {}, refusedService}));
        deviceDir = plugged.DeviceDir();
        device = MakeDevice(plugged.AmDevice());
    }

    PluggedSampleDevice plugged;
    std::string udid = "5ee0" + std::to_string(getpid()) + "c0ffee";
    fs::path deviceDir;
    DeviceHandle device;  // released before the libraries are unloaded
};

TEST_F(SimulatedDeviceTest, AttachesCopiesItsMediaAndOpensItsBackup)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(device->Attach(nullptr));
    EXPECT_EQ(device->GetState(), DS_READY);
    EXPECT_EQ(device->info.QueryInfo("SerialNumber"), u"F2LSAMPLE001");
    EXPECT_EQ(device->info.QueryInfo("Device UUID"), Utf8ToWide(udid));

    std::vector<DEVICE_FILE_INFO> media;
    ASSERT_TRUE(device->GetFileSystem().CollectMediaFiles("/DCIM/", media));
    ASSERT_FALSE(media.empty());
    for (const DEVICE_FILE_INFO& file : media) {
        EXPECT_TRUE(IsMediaExt(GetFileExtA(file.path))) << file.path;
        const fs::path copy = plugged.Install().Scratch() / "copies" / file.name;
        ASSERT_TRUE(device->GetFileSystem().CopyToLocal(WidePath(copy), file.path)) << file.path;
        EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(deviceDir / "Media" / file.path.substr(1))) << file.path;
        EXPECT_EQ(fs::file_size(copy), file.size) << file.path;
    }

    EXPECT_EQ(device->GetBackupManifest(), nullptr);
    const StandIn::BackupWriteResult written =
        StandIn::BackupWriter().Write({deviceDir, fs::path(GetBackupRootDir()), "14.4"});
    ASSERT_TRUE(written.Ok()) << written.message;
    BackupManifest* manifest = device->GetBackupManifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->backupDir, GetBackupRootDir() + Utf8ToWide(udid) + u"/");
    const auto photo = std::find_if(manifest->entries.begin(), manifest->entries.end(), [&](const auto& entry) {
        return entry.relativePath == "Media" + media.front().path;
    });
    ASSERT_NE(photo, manifest->entries.end());
    EXPECT_EQ(ReadFileBytes(fs::path(photo->localPath)), ReadFileBytes(deviceDir / "Media" / media.front().path.substr(1)));
}

TEST_F(SimulatedDeviceTest, RefusedFileServiceLeavesTheDeviceRefusedWithoutInformation)
{
    ASSERT_NO_FATAL_FAILURE(Start("com.apple.afc"));
    EXPECT_FALSE(device->Attach(nullptr));
    EXPECT_EQ(device->GetState(), DS_REFUSED_1A);
    EXPECT_EQ(device->info.QueryInfo("SerialNumber"), u"");
    std::vector<DEVICE_FILE_INFO> items;
    EXPECT_FALSE(device->GetFileSystem().GetItemsOfDir("/DCIM/", LIST_ALL, items));
}

} // namespace
} // namespace Corvane
