/*
 * Builds the sample device folder in a fixed order: an empty-folder check, device.plist, each
 * asset's file and thumbnail, the empty media folders, the photo library, the backup domains
 * folder, then the files the library does not list. File times come from library dates through
 * FileTime. Device.plist, the library and the extra files all share the latest creation or trash
 * date of any asset. The library writer reads asset sizes from disk, so it runs only after every
 * asset file exists.
 */
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"

#include "PlatformStandIns/BackupWriter/DeviceFolderLayout.h"
#include "PlatformStandIns/SampleDevice/DevicePlistWriter.h"
#include "PlatformStandIns/SampleDevice/MediaGenerator.h"
#include "PlatformStandIns/SampleDevice/PhotoLibraryWriter.h"
#include "PlatformStandIns/SampleDevice/SampleExtraFiles.h"
#include "PlatformStandIns/SampleDevice/ThumbnailCacheWriter.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace StandIn {

namespace {

namespace fs = std::filesystem;

// Seconds from 1970-01-01 to 2001-01-01, the library's epoch.
constexpr double kLibraryEpoch = 978307200.0;

// Folders a device has even when they are empty, which the engine lists.
constexpr const char* kEmptyMediaFolders[] = {
    "PhotoData/Metadata", "PhotoData/Sync", "Purchases", "iTunes_Control/iTunes/Artwork/Originals"};

// The library was last changed when its newest asset was taken or trashed.
double LastLibraryChange()
{
    // Starts at 0, so an empty asset table gives 0. With the sample table the latest value is the
    // last video's trash date, kMarch1 + 11 days.
    double last = 0;
    for (const auto& asset : SampleAssets()) {
        last = std::max({last, asset.created, asset.trashed});
    }
    return last;
}

// The files the library does not list, dated at its last change; the thumbnail cache is made
// from the pictures, so it comes last.
void MakeExtraFiles(const fs::path& deviceDir, fs::file_time_type when)
{
    for (const auto& extra : SampleExtraMediaFiles()) {
        const fs::path file = deviceDir / extra.path;
        fs::create_directories(file.parent_path());
        // Only the format matters for this look row: QuickTime becomes a video and anything else a
        // photo. The library fields stay blank because no library row describes these files.
        const AssetKind kind = extra.format == AssetFormat::QuickTime ? AssetKind::Video : AssetKind::Photo;
        const SampleAsset look{"", "", kind, extra.format, extra.width, extra.height, 0, 0, 0, false, 1.0,
                               kNoLocation, kNoLocation};
        MediaGenerator::MakeAssetFile(look, file);
        fs::last_write_time(file, when);
    }
    for (const auto& plain : SamplePlainFiles()) {
        const fs::path file = deviceDir / plain.path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << plain.text;
        fs::last_write_time(file, when);
    }
    // Runs after the loops above because the cache frames are read from pictures already on disk,
    // including the extra photo IMG_0007.JPG.
    ThumbnailCacheWriter::Write(deviceDir);
    fs::last_write_time(deviceDir / kThumbnailCachePath, when);
}

void RequireEmptyFolder(const fs::path& deviceDir)
{
    fs::create_directories(deviceDir);
    if (!fs::is_empty(deviceDir)) {
        throw std::runtime_error(deviceDir.string() + " is not empty");
    }
}

} // namespace

fs::path SampleDeviceMaker::ThumbnailPath(const fs::path& mediaRoot, const SampleAsset& asset)
{
    return mediaRoot / "PhotoData/Thumbnails/V2" / asset.directory / asset.fileName / "5005.JPG";
}

fs::file_time_type SampleDeviceMaker::FileTime(double libraryDate)
{
    // Adds the 978307200 seconds between the epochs and drops any fraction, so library date 3600.5
    // gives Unix time 978310800.
    const auto unixTime = std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(libraryDate + kLibraryEpoch)));
    return std::chrono::file_clock::from_sys(unixTime);
}

void SampleDeviceMaker::Make(const fs::path& deviceDir)
{
    // Fails before anything is written, so a second run never mixes its files with an earlier
    // device.
    RequireEmptyFolder(deviceDir);
    const auto devicePlist = deviceDir / DeviceFolderLayout::kDevicePlist;
    WriteSampleDevicePlist(devicePlist);
    fs::last_write_time(devicePlist, FileTime(LastLibraryChange()));
    const fs::path mediaRoot = deviceDir / DeviceFolderLayout::kMediaDir;
    for (const auto& asset : SampleAssets()) {
        const fs::path file = mediaRoot / asset.directory / asset.fileName;
        fs::create_directories(file.parent_path());
        MediaGenerator::MakeAssetFile(asset, file);
        // Each asset file carries its own creation date, not the library's last change.
        fs::last_write_time(file, FileTime(asset.created));

        const fs::path thumbnail = ThumbnailPath(mediaRoot, asset);
        fs::create_directories(thumbnail.parent_path());
        MediaGenerator::MakeThumbnail(file, thumbnail);
        fs::last_write_time(thumbnail, FileTime(asset.created));
    }
    for (const char* folder : kEmptyMediaFolders) {
        fs::create_directories(mediaRoot / folder);
    }
    const auto library = mediaRoot / "PhotoData/Photos.sqlite";
    WritePhotoLibrary(library, SampleAssets(), mediaRoot);
    fs::last_write_time(library, FileTime(LastLibraryChange()));
    fs::create_directories(deviceDir / DeviceFolderLayout::kDomainsDir);
    MakeExtraFiles(deviceDir, FileTime(LastLibraryChange()));
}

} // namespace StandIn
