// The stand-in backup writer lays out a backup as Apple's tool does; the manifest reader must
// find every file it stored, in both layouts (Manifest.db with sub-folders from iOS 10 on,
// Manifest.mbdb with a flat folder before).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "PlatformStandIns/BackupWriter/BackupWriter.h"
#include "tests/Corvane/Operation/Apple/Backup/CoreFoundationStandIn.h"
#include "tests/Corvane/Operation/Apple/Backup/BackupFolder.h"

using namespace Corvane;

namespace {

// Written into device.plist as the UDID; the backup is then looked for in the sub-folder of
// backupRoot that bears this name.
const std::string kUdid = "0123456789abcdef0123456789abcdef01234567";

// domain and relativePath are what the manifest must report; folderPath is where WriteDevice puts
// the bytes in the device folder, which differs for the HomeDomain file.
struct DeviceFile {
    std::string domain;
    std::string relativePath;
    std::string folderPath;  // where the simulated device keeps it
    std::string content;
};

const std::vector<DeviceFile> kDeviceFiles = {
    {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "Media/DCIM/100APPLE/IMG_0001.JPG", "\xFF\xD8\xFF picture"},
    {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV", "Media/DCIM/100APPLE/IMG_0002.MOV", "movie"},
    {"CameraRollDomain", "Media/PhotoData/Photos.sqlite", "Media/PhotoData/Photos.sqlite", "library"},
    {"HomeDomain", "Library/SMS/sms.db", "Domains/HomeDomain/Library/SMS/sms.db", "messages"},
};

// Lays out a device folder: device.plist with the UDID and, under the empty key of Values, the
// name and serial number, then each file of kDeviceFiles at its folderPath.
void WriteDevice(const std::filesystem::path& deviceDir)
{
    WriteFileBytes(deviceDir / "device.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>UDID</key><string>" + kUdid + "</string>"
                   "<key>Values</key><dict><key></key><dict>"
                   "<key>DeviceName</key><string>Test Device</string>"
                   "<key>SerialNumber</key><string>SERIAL0001</string>"
                   "</dict></dict></dict></plist>\n");
    for (const DeviceFile& file : kDeviceFiles)
        WriteFileBytes(deviceDir / file.folderPath, file.content);
}

// Matches on domain and relative path together and returns null when none matches; the pointer is
// into manifest.entries and is valid only while that vector is unchanged.
const ManifestEntry* FindEntry(const BackupManifest& manifest, const DeviceFile& file)
{
    for (const ManifestEntry& entry : manifest.entries) {
        if (entry.domain == file.domain && entry.relativePath == file.relativePath)
            return &entry;
    }
    return nullptr;
}

} // namespace

TEST(BackupRoundTrip, ReaderFindsEveryFileTheWriterStoredInBothLayouts)
{
    // Made once, before the loop, so the CoreFoundation bindings cover both passes and are
    // restored only when the test ends.
    CoreFoundationStandIn coreFoundation;
    // 14.4 makes the writer lay out Manifest.db with sub-folders, 9.3 Manifest.mbdb with a flat
    // folder; each pass gets fresh folders so the layouts never mix.
    for (const char16_t* productVersion : {u"14.4", u"9.3"}) {
        TempFolder device;
        TempFolder backupRoot;
        WriteDevice(device.Path());
        StandIn::BackupWriter writer;
        const StandIn::BackupWriteResult written =
            writer.Write({device.Path(), backupRoot.Path(), WideToUtf8(productVersion)});
        ASSERT_TRUE(written.Ok()) << written.message;

        CVersion version;
        ASSERT_TRUE(CVersion::Parse(version, productVersion));
        const std::u16string backupDir = WidePath(backupRoot.Path() / kUdid) + u'/';
        BackupManifest manifest;
        ASSERT_TRUE(manifest.Open(version, backupDir)) << WideToUtf8(productVersion);

        // Folders have no stored file, so only the files remain.
        EXPECT_EQ(manifest.entries.size(), kDeviceFiles.size());
        for (const DeviceFile& file : kDeviceFiles) {
            const ManifestEntry* entry = FindEntry(manifest, file);
            ASSERT_NE(entry, nullptr) << file.relativePath;
            // Reading through localPath proves the entry points at the stored copy of this very
            // file, not merely at some file.
            EXPECT_EQ(ReadFileBytes(std::filesystem::path(WideToUtf8(entry->localPath))), file.content);
            EXPECT_EQ(entry->size, file.content.size());
            EXPECT_EQ(WideToUtf8(entry->fileName), std::filesystem::path(file.relativePath).filename().string());
        }
        const std::u16string photosId = u"12b144c0bd44f2b3dffd9186d3f9c05b917cee25";
        // For 14.4 the major version 14 is at least 10, so the path is backupDir + "12/" +
        // photosId, the sub-folder being the identifier's first two digits; for 9.3 it is
        // backupDir + photosId.
        const std::u16string expectedPhotos = version.major >= 10 ? backupDir + u"12/" + photosId : backupDir + photosId;
        EXPECT_EQ(manifest.GetLocalPath(photosId), expectedPhotos);
        EXPECT_EQ(ReadFileBytes(std::filesystem::path(WideToUtf8(expectedPhotos))), "library");
    }
}
