// The photo scan of the sample device with the device sweep, the way the engine reaches a device:
// Apple's libraries (the stand-ins) bound from a simulated installation, the device attached, its
// backup written by the backup tool's stand-in. Binding changes the process's folder and PATH;
// CTest runs each test in a process of its own.
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Device/Apple/AppleDevice.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/ScanPhotos.h"
#include "Corvane/Operation/Scan/WorkFolders.h"
#include "PlatformStandIns/BackupWriter/BackupFileId.h"
#include "PlatformStandIns/BackupWriter/BackupWriter.h"
#include "PlatformStandIns/SampleDevice/SampleExtraFiles.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/DeviceHandle.h"
#include "tests/Support/PluggedSampleDevice.h"
#include "tests/Support/TestPatience.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

bool OpensAsPicture(const std::u16string& path)
{
    return !path.empty() && !QImage(QString::fromStdString(ToSystemPath(path))).isNull();
}

const RI_Photo& AsPhoto(const std::unique_ptr<VozeradoInfoBase>& record)
{
    return dynamic_cast<const RI_Photo&>(*record);
}

class SampleDeviceSweepTest : public ::testing::Test {
protected:
    // The sample device under an identifier and a serial number of this process, so that tests
    // running side by side never share a backup or a work folder.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(plugged.Plug({udid, "SWEEP" + udid, {}}));
        deviceDir = plugged.DeviceDir();
        device = MakeDevice(plugged.AmDevice());
        ASSERT_TRUE(device->Attach(nullptr));
        const StandIn::BackupWriteResult written =
            StandIn::BackupWriter().Write({deviceDir, fs::path(ToSystemPath(GetBackupRootDir())), "14.4"});
        ASSERT_TRUE(written.Ok()) << written.message;
        MediaInfoReader::CreateEngineReader();
    }

    void TearDown() override
    {
        MediaInfoReader::FreeEngineReader();
        if (device) {
            std::error_code error;
            fs::remove_all(ToSystemPath(GetDeviceTempDir(*device)), error);
        }
    }

    // The records of a photo scan with the device sweep, by device path.
    std::multimap<std::u16string, const RI_Photo*> Scan() { return ScanWith(scanner); }
    std::multimap<std::u16string, const RI_Photo*> ScanWith(ScanPhotos& photos)
    {
        Flags_32Bits flags;
        flags.Set(SCAN_FLAG_DEVICE_SWEEP);
        EXPECT_TRUE(photos.Scan(flags, device.get()));
        std::multimap<std::u16string, const RI_Photo*> byPath;
        for (const auto& record : photos.results) {
            byPath.emplace(record->DevPath, &AsPhoto(record));
        }
        return byPath;
    }

    fs::path DeviceFile(const std::u16string& devPath) const { return deviceDir / "Media" / WideToUtf8(devPath).substr(1); }

    // Where the backup keeps a file of the device.
    fs::path StoredFile(std::string_view domain, std::string_view relativePath) const
    {
        const std::string id = StandIn::BackupFileId(domain, relativePath);
        return fs::path(ToSystemPath(GetBackupRootDir())) / udid / id.substr(0, 2) / id;
    }

    PluggedSampleDevice plugged;
    std::string udid = "5ee0" + std::to_string(getpid()) + "5eeb";
    fs::path deviceDir;
    DeviceHandle device;  // released before the libraries are unloaded
    ScanPhotos scanner;
};

TEST_F(SampleDeviceSweepTest, FindsWhatTheLibraryNoLongerLists)
{
    // A synced copy of the deleted photo: the sweep has taken that name from the camera folder.
    fs::copy_file(DeviceFile(u"/DCIM/100APPLE/IMG_0007.JPG"), DeviceFile(u"/PhotoData/Sync/100SYNCD/IMG_0007.JPG"));

    const auto records = Scan();
    const std::u16string otherPhotos = GetDeviceTempDir(*device) + u"OtherPhotos/";

    // Files in the camera folders that the library does not name come back as deleted, each
    // with its own copy; the unlisted video is copied without a record; a synced copy of a
    // listed name and the camera's private folder are left alone.
    for (const std::u16string path : {u"/DCIM/100APPLE/IMG_0007.JPG", u"/DCIM/101APPLE/IMG_0008.PNG",
                                      u"/PhotoData/Metadata/DCIM/100APPLE/IMG_0010.JPG"}) {
        SCOPED_TRACE(WideToUtf8(path));
        ASSERT_EQ(records.count(path), 1u);
        const RI_Photo& record = *records.find(path)->second;
        EXPECT_EQ(record.Kind, RI_KIND_SAVED_TYPE_256);
        EXPECT_EQ(record.Flags.bits, 0x1u);
        EXPECT_EQ(record.DevFileName, GetFileNameW(path));
        EXPECT_EQ(GetDirPartW(record.PathFile), otherPhotos);
        EXPECT_EQ(ReadFileBytes(ToSystemPath(record.PathFile)), ReadFileBytes(DeviceFile(path)));
        EXPECT_EQ(record.Size, static_cast<std::int32_t>(fs::file_size(DeviceFile(path))));
    }
    EXPECT_EQ(records.count(u"/DCIM/101APPLE/IMG_0009.MOV"), 0u);
    EXPECT_TRUE(fs::exists(ToSystemPath(otherPhotos + u"IMG_0009.MOV")));
    EXPECT_EQ(records.count(u"/PhotoData/Sync/100SYNCD/IMG_0001.JPG"), 0u);
    EXPECT_EQ(records.count(u"/PhotoData/Sync/100SYNCD/IMG_0007.JPG"), 0u);
    EXPECT_EQ(records.count(u"/DCIM/100APPLE/.MISC/IMG_0011.JPG"), 0u);

    // Artwork is taken whole, extension or not; a file that shares the deleted photo's name gets
    // a copy of its own.
    const auto artwork = records.find(u"/iTunes_Control/iTunes/Artwork/Originals/3f/IMG_0007.JPG");
    ASSERT_NE(artwork, records.end());
    EXPECT_EQ(artwork->second->Kind, RI_KIND_OTHER);
    EXPECT_EQ(artwork->second->PathFile, otherPhotos + u"IMG_0007 (2).JPG");
    EXPECT_EQ(ReadFileBytes(ToSystemPath(artwork->second->PathFile)), ReadFileBytes(DeviceFile(artwork->first)));
    EXPECT_EQ(records.count(u"/iTunes_Control/iTunes/Artwork/Originals/0a/0a1b2c3d4e5f6071"), 1u);

    // Purchases: media only; the video gets a still picture.
    EXPECT_EQ(records.count(u"/Purchases/Cover.jpg"), 1u);
    EXPECT_EQ(records.count(u"/Purchases/Receipt.plist"), 0u);
    const auto trailer = records.find(u"/Purchases/Trailer.m4v");
    ASSERT_NE(trailer, records.end());
    EXPECT_EQ(trailer->second->Flags.bits, 0x4u);
    EXPECT_EQ(GetDirPartW(trailer->second->ThumbPathFile), otherPhotos);
    EXPECT_TRUE(EndsWithNoCaseW(trailer->second->ThumbPathFile, u"_VideoThumb.jpg"));
    EXPECT_TRUE(OpensAsPicture(trailer->second->ThumbPathFile));

    // The backup's media files that no record uses: where they lie in the backup.
    for (const std::u16string path : {u"Library/SMS/Attachments/0c/IMG_2001.JPG", u"Documents/clip.mp4",
                                      u"Media/DCIM/100APPLE/IMG_0007.JPG"}) {
        SCOPED_TRACE(WideToUtf8(path));
        ASSERT_EQ(records.count(path), 1u);
        const RI_Photo& record = *records.find(path)->second;
        EXPECT_EQ(record.Kind, RI_KIND_OTHER);
        EXPECT_EQ(GetDirPartW(GetDirPartW(record.PathFile).substr(0, GetDirPartW(record.PathFile).size() - 1)),
                  GetBackupRootDir() + Utf8ToWide(udid) + u"/");
    }
    EXPECT_TRUE(records.find(u"Documents/clip.mp4")->second->Flags.Test(RI_FLAG_VIDEO));
    EXPECT_TRUE(OpensAsPicture(records.find(u"Documents/clip.mp4")->second->ThumbPathFile));
    // Files the library records already show are not recorded twice.
    EXPECT_EQ(records.count(u"Media/DCIM/100APPLE/IMG_0001.JPG"), 0u);
    EXPECT_EQ(records.count(u"Media/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG/5005.JPG"), 0u);

    // No two records of copies share a local file.
    std::set<std::u16string> copies;
    for (const auto& [path, record] : records) {
        if (GetDirPartW(record->PathFile) == otherPhotos) {
            EXPECT_TRUE(copies.insert(record->PathFile).second) << WideToUtf8(record->PathFile);
        }
    }
}

// A device still plugged in when its steps are done is not lost; one unplugged after its backup
// is, and its library's records, read from the backup, are still there.
TEST_F(SampleDeviceSweepTest, AnUnpluggedDeviceIsReportedLostAndItsBackupStillScanned)
{
    for (const bool unplug : {false, true}) {
        SCOPED_TRACE(unplug ? "unplugged" : "plugged in");
        if (unplug) {
            fs::rename(deviceDir, plugged.Install().Scratch() / "unplugged");
        }
        ScanPhotos photos;
        const auto records = ScanWith(photos);
        EXPECT_EQ(photos.deviceLost, unplug);
        EXPECT_EQ(records.count(u"/DCIM/100APPLE/IMG_0001.JPG"), 1u);
        EXPECT_EQ(records.count(u"/DCIM/101APPLE/IMG_0008.PNG"), unplug ? 0u : 1u);
    }
}

// What the program shows as recovered: library records, deleted library records, deleted device
// files and deleted cache frames, each with a local file that opens as a picture, or a video
// with a thumbnail that does.
// Two links back to the artwork folder itself: each is followed once, from the real folder only,
// so each artwork file is copied three times and the scan ends.
TEST_F(SampleDeviceSweepTest, LinksBackUpTheArtworkFolderAreFollowedOnce)
{
    const fs::path originals = DeviceFile(u"/iTunes_Control/iTunes/Artwork/Originals");
    fs::create_directory_symlink(".", originals / "l1");
    fs::create_directory_symlink(".", originals / "l2");

    const auto records = Scan();
    std::set<std::u16string> artworkPaths;
    std::set<std::u16string> copies;
    for (const auto& [path, record] : records) {
        if (path.ends_with(u"/IMG_0007.JPG") && path.starts_with(u"/iTunes_Control/")) {
            artworkPaths.insert(path);
            copies.insert(record->PathFile);
        }
    }
    const std::u16string root = u"/iTunes_Control/iTunes/Artwork/Originals/";
    EXPECT_EQ(artworkPaths, (std::set<std::u16string>{root + u"3f/IMG_0007.JPG", root + u"l1/3f/IMG_0007.JPG",
                                                      root + u"l2/3f/IMG_0007.JPG"}));
    EXPECT_EQ(copies.size(), 3u);
}

TEST_F(SampleDeviceSweepTest, EveryRecordHasALocalPicture)
{
    const auto records = Scan();
    std::map<std::string, int> seen;
    for (const auto& [path, record] : records) {
        SCOPED_TRACE(WideToUtf8(record->PathFile));
        if (record->Flags.Test(RI_FLAG_VIDEO)) {
            EXPECT_TRUE(fs::is_regular_file(ToSystemPath(record->PathFile)));
            EXPECT_TRUE(OpensAsPicture(record->ThumbPathFile));
        } else {
            EXPECT_TRUE(OpensAsPicture(record->PathFile));
        }
        const bool deleted = record->Flags.Test(RI_FLAG_DELETED);
        switch (record->Kind) {
        case RI_KIND_ITHMB_FRAME:
            ++seen["cache frame"];
            EXPECT_TRUE(deleted);
            break;
        case RI_KIND_OTHER:
            ++seen["other"];
            break;
        default:
            ++seen[!path.starts_with(u"/DCIM/100APPLE/IMG_000") || path == u"/DCIM/100APPLE/IMG_0007.JPG"
                       ? "deleted device file"
                       : deleted ? "deleted library record" : "library record"];
        }
    }
    const auto frames = StandIn::SampleThumbnailCacheFrames();
    EXPECT_EQ(seen["cache frame"], std::count_if(frames.begin(), frames.end(), [](const char* f) { return f != nullptr; }));
    EXPECT_EQ(seen["library record"], 3);
    EXPECT_EQ(seen["deleted library record"], 3);
    EXPECT_EQ(seen["deleted device file"], 3);
    EXPECT_GT(seen["other"], 0);
}

// A library video whose backup lost its thumbnail gets a still picture made from the video, and
// the picture is still there when the scan has ended.
TEST_F(SampleDeviceSweepTest, LibraryVideoWithoutABackedUpThumbnailGetsOneThatLasts)
{
    ASSERT_TRUE(fs::remove(StoredFile("CameraRollDomain", "Media/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0005.MOV/5005.JPG")));

    const auto records = Scan();

    ASSERT_EQ(records.count(u"/DCIM/100APPLE/IMG_0005.MOV"), 1u);
    const RI_Photo& video = *records.find(u"/DCIM/100APPLE/IMG_0005.MOV")->second;
    EXPECT_TRUE(video.Flags.Test(RI_FLAG_VIDEO));
    EXPECT_EQ(GetDirPartW(video.ThumbPathFile), GetDeviceTempDir(*device) + u"OtherPhotos/");
    EXPECT_TRUE(OpensAsPicture(video.ThumbPathFile));
}

// A stop request reaches a sweep that waits on ffmpeg: the tool is ended and the scan returns at
// once, not when the tool's time limit has passed.
TEST_F(SampleDeviceSweepTest, StopDuringTheBackupSweepEndsTheScanAtOnce)
{
    // The app's video in the backup becomes a list that sends ffmpeg to a pipe no one writes to.
    const fs::path video = StoredFile("AppDomain-com.example.clips", "Documents/clip.mp4");
    std::ofstream(video, std::ios::trunc) << "ffconcat version 1.0\nfile stalled\n";
    const fs::path pipe = video.parent_path() / "stalled";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // With a time limit that outlasts any test, only the stop can end the waiting tool.
    scanner.videoThumbnailer = VideoThumbnailer(GetExeDir() + kVideoToolName, std::chrono::hours(24));

    Flags_32Bits flags;
    flags.Set(SCAN_FLAG_DEVICE_SWEEP);
    std::future<bool> scanned = std::async(std::launch::async, [&] { return scanner.Scan(flags, device.get()); });
    // The pipe opens for writing once ffmpeg holds it for reading: the scan is then inside the
    // backup sweep, and the open end keeps ffmpeg waiting for data.
    int writer = -1;
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while ((writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(writer, 0) << "ffmpeg never opened the video";
    scanner.stop = true;

    EXPECT_FALSE(scanned.get());
    EXPECT_FALSE(HasChildProcess()) << "ffmpeg was left running";
    if (writer >= 0) {
        ::close(writer);
    }
}

// Cache files are known by name whatever the letter case the device writes it in.
TEST_F(SampleDeviceSweepTest, CacheFileNamedInCapitalsIsExtracted)
{
    const fs::path thumbnails = deviceDir / "Media/PhotoData/Thumbnails";
    fs::rename(thumbnails / "3319.ithmb", thumbnails / "3319.ITHMB");

    const auto records = Scan();

    const auto frames = StandIn::SampleThumbnailCacheFrames();
    const auto pictures = std::count_if(frames.begin(), frames.end(), [](const char* f) { return f != nullptr; });
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const auto& found) { return found.second->Kind == RI_KIND_ITHMB_FRAME; }),
              pictures);
    EXPECT_TRUE(fs::is_regular_file(ToSystemPath(GetDeviceTempDir(*device) + u"Ithmb/3319.ITHMB")));
}

// Of several known cache files, the one the device lists first is taken, whatever the order of
// the engine's table.
TEST_F(SampleDeviceSweepTest, FirstListedCacheFileIsTaken)
{
    const fs::path thumbnails = deviceDir / "Media/PhotoData/Thumbnails";
    for (const char* name : {"3503.ithmb", "4031.ithmb", "3315.ithmb", "3314.ithmb", "3311.ithmb"}) {
        std::ofstream(thumbnails / name) << name;
    }
    // The device lists its folder in the order the directory gives its entries.
    std::string firstListed;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(thumbnails.c_str()), ::closedir);
    ASSERT_TRUE(listing);
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::string_view(entry->d_name).ends_with(".ithmb")) {
            firstListed = entry->d_name;
            break;
        }
    }

    Scan();

    std::vector<std::string> fetched;
    for (const auto& item : fs::directory_iterator(ToSystemPath(GetDeviceTempDir(*device) + u"Ithmb/"))) {
        if (item.path().extension() == ".ithmb") {
            fetched.push_back(item.path().filename().string());
        }
    }
    EXPECT_EQ(fetched, std::vector<std::string>{firstListed});
}

} // namespace
} // namespace Corvane
