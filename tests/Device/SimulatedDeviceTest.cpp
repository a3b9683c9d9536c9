// The device reached the way the engine reaches it: Apple's libraries (the stand-ins) bound from
// a simulated installation, a device announced by the library, attached, its media listed and
// copied, and its backup opened once the backup tool's stand-in has written it. Binding changes
// the process's folder and PATH, so CTest runs each of these tests in a process of its own.
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Device/Apple/AppleDevice.h"
#include "Corvane/Device/Apple/MediaFiles.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/WorkFolders.h"
#include "PlatformStandIns/BackupWriter/BackupWriter.h"
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"
#include "tests/Common/TestFiles.h"
#include "tests/Device/DeviceHandle.h"
#include "tests/Device/FirstArrival.h"
#include "tests/StandIns/SimInstall.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// Sets the device's UDID in its plist and, when a service name is given, adds a Results entry
// keyed "AMDeviceStartService:" plus that name with a fixed code; the refused-service test shows
// that such an entry for com.apple.afc makes Attach fail with DS_REFUSED_1A.
void EditDevicePlist(const fs::path& path, const std::string& udid, const std::string& refusedService)
{
    const std::string text = ReadFileBytes(path);
    plist_t root = nullptr;
    plist_from_memory(text.data(), static_cast<std::uint32_t>(text.size()), &root);
    ASSERT_NE(root, nullptr);
    plist_dict_set_item(root, "UDID", plist_new_string(udid.c_str()));
    if (!refusedService.empty())
        plist_dict_set_item(plist_dict_get_item(root, "Results"), ("AMDeviceStartService:" + refusedService).c_str(),
                            plist_new_uint(0xE800001Au));
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    // Truncates and rewrites the file in place; xml comes from libplist and is released with free.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(xml, length);
    free(xml);
    plist_free(root);
}

class SimulatedDeviceTest : public ::testing::Test {
protected:
    // Lays out the installation, plugs in the sample device (under an identifier of this
    // process, so that backups of parallel tests never meet) and binds the libraries.
    void Start(const std::string& refusedService = {})
    {
        ASSERT_EQ(setenv("CORVANE_REGISTRY", (install.Root() / "registry.reg").c_str(), 1), 0);
        const fs::path staging = install.Scratch() / "sample";
        StandIns::SampleDeviceMaker::Make(staging);
        // Built and edited in the scratch folder, then moved into the devices folder with one
        // rename, so the device only appears there complete.
        EditDevicePlist(staging / "device.plist", udid, refusedService);
        deviceDir = install.DevicesFolder() / "sample";
        fs::rename(staging, deviceDir);

        ASSERT_TRUE(LoadAppleDllApis());
        ASSERT_EQ(AppleApi.AMDeviceNotificationSubscribe(&FirstArrival::Callback, 0, 0, &arrivals, &subscription), 0);
        // Waits for the first device the library announces through the FirstArrival callback.
        const AMDeviceRef amDevice = arrivals.Wait();
        ASSERT_NE(amDevice, nullptr);
        device = MakeDevice(amDevice);
    }

    void TearDown() override
    {
        // Releases the device while the libraries are still bound, then unsubscribes and unloads;
        // the backup under this process's UDID is removed last so the run leaves none behind.
        device.reset();
        if (subscription)
            AppleApi.AMDeviceNotificationUnsubscribe(subscription);
        UnloadAppleDllApis();
        fs::remove_all(fs::path(GetBackupRootDir()) / udid);
    }

    SimInstall install;
    std::string udid = "5ee0" + std::to_string(getpid()) + "c0ffee";
    fs::path deviceDir;
    FirstArrival arrivals;
    AMDeviceNotificationRef subscription = nullptr;
    DeviceHandle device;
};

TEST_F(SimulatedDeviceTest, AttachesCopiesItsMediaAndOpensItsBackup)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(device->Attach(nullptr));
    EXPECT_EQ(device->GetState(), DS_READY);
    EXPECT_EQ(device->info.QueryInfo("SerialNumber"), u"F2LSAMPLE001");
    EXPECT_EQ(device->info.QueryInfo("Device UUID"), Utf8ToWide(udid));

    std::vector<DEVICE_FILE_INFO> media;
    ASSERT_TRUE(device->afc.CollectMediaFiles("/DCIM/", media));
    ASSERT_FALSE(media.empty());
    for (const DEVICE_FILE_INFO& file : media) {
        EXPECT_TRUE(IsMediaExt(GetFileExtA(file.path))) << file.path;
        const fs::path copy = install.Scratch() / "copies" / file.name;
        ASSERT_TRUE(device->afc.CopyToLocal(WidePath(copy), file.path)) << file.path;
        // substr(1) drops the leading slash of the device path, because joining an absolute path
        // with / would discard deviceDir and Media.
        EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(deviceDir / "Media" / file.path.substr(1))) << file.path;
        EXPECT_EQ(fs::file_size(copy), file.size) << file.path;
    }

    // No manifest is found before BackupWriter has written one under the backup root.
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
    const StandIns::BackupWriteResult written =
        StandIns::BackupWriter().Write({deviceDir, fs::path(GetBackupRootDir()), "14.4"});
    ASSERT_TRUE(written.Ok()) << written.message;
    BackupManifest* manifest = device->GetBackupManifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->backupDir, GetBackupRootDir() + Utf8ToWide(udid) + u"/");
    const auto photo = std::find_if(manifest->entries.begin(), manifest->entries.end(), [&](const auto& entry) {
        // Manifest entries carry the device path below Media, so a listed "/DCIM/..." file appears
        // as "Media/DCIM/...".
        return entry.relativePath == "Media" + media.front().path;
    });
    ASSERT_NE(photo, manifest->entries.end());
    // The file the manifest maps to holds the same bytes as the first media file on the device.
    EXPECT_EQ(ReadFileBytes(fs::path(photo->localPath)), ReadFileBytes(deviceDir / "Media" / media.front().path.substr(1)));
}

TEST_F(SimulatedDeviceTest, RefusedFileServiceLeavesTheDeviceRefusedWithoutInformation)
{
    ASSERT_NO_FATAL_FAILURE(Start("com.apple.afc"));
    // With the file service refused, Attach fails, the state records the refusal, no device
    // information is kept and listing a folder fails.
    EXPECT_FALSE(device->Attach(nullptr));
    EXPECT_EQ(device->GetState(), DS_REFUSED_1A);
    EXPECT_EQ(device->info.QueryInfo("SerialNumber"), u"");
    std::vector<DEVICE_FILE_INFO> items;
    EXPECT_FALSE(device->afc.GetItemsOfDir("/DCIM/", LIST_ALL, items));
}

} // namespace
} // namespace Corvane
