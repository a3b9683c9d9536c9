/*
 * Tests how a device finds and keeps the manifest of its local backup, which lies in a folder
 * named by the device's identifier under the shared backup root. The manifest is read on the first
 * call that finds it, and the same object is returned while the file keeps its size and write
 * time. A changed size or time makes it be read again, a missing file gives null, and a read the
 * caller stopped is not kept. Identifiers that would lead outside a folder of their own, and a
 * missing identifier, count as having no backup.
 */
#include "Corvane/Device/Apple/AppleDevice.h"

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/WorkFolders.h"
#include "tests/Corvane/Operation/Apple/Backup/BackupFolder.h"
#include "tests/Corvane/Operation/Apple/Backup/MbdbBytes.h"
#include "tests/Support/DeviceHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// A Manifest.mbdb of old-style (iOS 9) backups listing the given paths of CameraRollDomain,
// each with its stored file beside the manifest.
void WriteBackup(const fs::path& dir, const std::vector<std::string>& paths)
{
    MbdbBytes mbdb;
    mbdb.Header();
    for (const std::string& path : paths) {
        mbdb.Record("CameraRollDomain", path);
        // Each stored file is named by StoredFileName from its domain and path, beside the
        // manifest.
        WriteFileBytes(dir / StoredFileName("CameraRollDomain", path), "stored " + path);
    }
    WriteFileBytes(dir / "Manifest.mbdb", mbdb.Bytes());
}

class BackupLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and a counter give each test, and each process running tests in parallel,
        // its own backup folder in the shared root.
        udid = "0000" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "ABCDEF";
        device->info.infos["Device UUID"] = Utf8ToWide(udid);
        // Major version 9 makes the lookup expect the old-style Manifest.mbdb that WriteBackup
        // writes.
        device->info.productVersion.major = 9;
        backupDir = fs::path(GetBackupRootDir() + Utf8ToWide(udid));
    }
    // Removes the test's backup so the shared root is left as it was found.
    void TearDown() override { fs::remove_all(backupDir); }

    static inline int counter = 0;
    DeviceHandle device = MakeDevice();
    std::string udid;
    fs::path backupDir;
};

TEST_F(BackupLookupTest, NoBackupGivesNullOnEveryCall)
{
    // A null result is not remembered: the next test shows that a backup written after a null
    // result is found.
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
}

TEST_F(BackupLookupTest, BackupWrittenLaterIsFound)
{
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    BackupManifest* manifest = device->GetBackupManifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->entries.size(), 1u);
    // The manifest's folder is given with a closing slash.
    EXPECT_EQ(manifest->backupDir, GetBackupRootDir() + Utf8ToWide(udid) + u"/");
}

TEST_F(BackupLookupTest, UnchangedBackupIsReadOnce)
{
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    BackupManifest* first = device->GetBackupManifest();
    ASSERT_NE(first, nullptr);
    // The same pointer comes back, so the unchanged manifest was not read again.
    EXPECT_EQ(device->GetBackupManifest(), first);
}

TEST_F(BackupLookupTest, ReadGivenUpForAStopIsNotKept)
{
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    const std::atomic<bool> stopped{true};
    // With the stop flag already set, the read is given up and null is returned; the next call,
    // without a flag, reads the manifest in full.
    EXPECT_EQ(device->GetBackupManifest(&stopped), nullptr);
    BackupManifest* manifest = device->GetBackupManifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->entries.size(), 1u);
}

TEST_F(BackupLookupTest, BackupMadeAgainIsReadAgain)
{
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    ASSERT_NE(device->GetBackupManifest(), nullptr);
    ASSERT_EQ(device->GetBackupManifest()->entries.size(), 1u);

    // Two records make the manifest larger than one record does, so the change in size is seen.
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0001.JPG", "Media/DCIM/100APPLE/IMG_0002.JPG"});
    // A rewrite within the file system's time resolution still shows in the size.
    BackupManifest* reread = device->GetBackupManifest();
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->entries.size(), 2u);

    fs::remove(backupDir / "Manifest.mbdb");
    // With the manifest gone, the kept manifest is no longer returned.
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
}

TEST_F(BackupLookupTest, RewriteOfTheSameSizeIsSeenByItsTime)
{
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    ASSERT_EQ(device->GetBackupManifest()->entries.size(), 1u);

    // IMG_0009 has the same length as IMG_0001, so the manifest keeps its size; only the write
    // time, moved on by two seconds, shows the change.
    WriteBackup(backupDir, {"Media/DCIM/100APPLE/IMG_0009.JPG"});
    fs::last_write_time(backupDir / "Manifest.mbdb",
                        fs::last_write_time(backupDir / "Manifest.mbdb") + std::chrono::seconds(2));
    BackupManifest* reread = device->GetBackupManifest();
    ASSERT_NE(reread, nullptr);
    ASSERT_EQ(reread->entries.size(), 1u);
    EXPECT_EQ(reread->entries[0].relativePath, "Media/DCIM/100APPLE/IMG_0009.JPG");
}

struct UdidCase {
    const char* udid;     // "#" stands for the process id, which keeps parallel runs apart
    const char* topName;  // the first name below the backup root that the backup makes
};

void PrintTo(const UdidCase& c, std::ostream* out)
{
    *out << c.udid;
}

// Replaces the first '#' with the process id. Every case holds one; otherwise find would give npos
// and replace would throw.
std::string WithPid(std::string text)
{
    return text.replace(text.find('#'), 1, std::to_string(getpid()));
}

class UnsafeUdidTest : public ::testing::TestWithParam<UdidCase> {};

// The backup lies exactly where the device's identifier would lead, so only the refusal of
// the identifier keeps it from being read.
TEST_P(UnsafeUdidTest, DeviceCountsAsHavingNoBackup)
{
    const std::u16string udid = Utf8ToWide(WithPid(GetParam().udid));
    const fs::path top = fs::path(GetBackupRootDir()) / WithPid(GetParam().topName);
    WriteBackup(fs::path(GetBackupRootDir() + udid), {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    DeviceHandle device = MakeDevice();
    device->info.infos["Device UUID"] = udid;
    device->info.productVersion.major = 9;
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
    // Removes whatever the write created, including a folder outside the root in the "../" case.
    fs::remove_all(top);
}

// The identifiers hold a parent step, a slash, a space, a backslash, bytes outside ASCII and a
// trailing dot. For "abc#/def" the backup lands in a subfolder def, so the folder removed is abc
// followed by the process id.
INSTANTIATE_TEST_SUITE_P(Udids, UnsafeUdidTest,
                         ::testing::Values(UdidCase{"../Escaped#", "../Escaped#"}, UdidCase{"abc#/def", "abc#"},
                                           UdidCase{"abc def#", "abc def#"}, UdidCase{"abc\\def#", "abc\\def#"},
                                           UdidCase{"\xC3\xA9t\xC3\xA9#", "\xC3\xA9t\xC3\xA9#"},
                                           UdidCase{"abc.#", "abc.#"}));

TEST(BackupLookup, DeviceWithoutUdidDoesNotReadTheBackupRoot)
{
    // A backup root that itself holds a manifest must not pass for the device's backup.
    const fs::path root(GetBackupRootDir());
    // No Device UUID is set, so the device has no identifier.
    DeviceHandle device = MakeDevice();
    device->info.productVersion.major = 9;
    // Skips rather than overwrite, and later delete, a manifest that was already there.
    if (fs::exists(root / "Manifest.mbdb"))
        GTEST_SKIP() << "the shared backup root holds a manifest already";
    WriteBackup(root, {"Media/DCIM/100APPLE/IMG_0001.JPG"});
    EXPECT_EQ(device->GetBackupManifest(), nullptr);
    fs::remove(root / "Manifest.mbdb");
    fs::remove(root / StoredFileName("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG"));
}

} // namespace
} // namespace Corvane
