#include "PlatformStandIns/SampleDevice/SampleExtraFiles.h"

namespace StandIn {

namespace {

constexpr SampleExtraMedia kExtraMedia[] = {
    // Deleted from the library, still in the camera folders.
    {"Media/DCIM/100APPLE/IMG_0007.JPG", AssetFormat::Jpeg, 320, 240},
    {"Media/DCIM/101APPLE/IMG_0008.PNG", AssetFormat::Png, 200, 150},
    {"Media/DCIM/101APPLE/IMG_0009.MOV", AssetFormat::QuickTime, 160, 120},
    {"Media/PhotoData/Metadata/DCIM/100APPLE/IMG_0010.JPG", AssetFormat::Jpeg, 160, 120},
    // A synced copy under a name the library lists: not a deleted file.
    {"Media/PhotoData/Sync/100SYNCD/IMG_0001.JPG", AssetFormat::Jpeg, 176, 144},
    // The camera's private folder, which the sweep leaves alone.
    {"Media/DCIM/100APPLE/.MISC/IMG_0011.JPG", AssetFormat::Jpeg, 96, 96},
    // Artwork is stored without extensions, and one file here shares a deleted photo's name.
    {"Media/iTunes_Control/iTunes/Artwork/Originals/0a/0a1b2c3d4e5f6071", AssetFormat::Jpeg, 300, 300},
    {"Media/iTunes_Control/iTunes/Artwork/Originals/3f/IMG_0007.JPG", AssetFormat::Jpeg, 240, 240},
    {"Media/Purchases/Trailer.m4v", AssetFormat::QuickTime, 160, 96},
    {"Media/Purchases/Cover.jpg", AssetFormat::Jpeg, 200, 200},
    // Only in a backup: a message attachment and an app's video.
    {"Domains/MediaDomain/Library/SMS/Attachments/0c/IMG_2001.JPG", AssetFormat::Jpeg, 240, 180},
    {"Domains/AppDomain-com.example.clips/Documents/clip.mp4", AssetFormat::QuickTime, 128, 96},
};

constexpr SamplePlainFile kPlainFiles[] = {
    {"Media/Purchases/Receipt.plist", "<plist version=\"1.0\"><dict/></plist>\n"},
};

// Library pictures, the deleted photo, and all-zero frames where the device reused a slot.
constexpr const char* kCacheFrames[] = {
    "Media/DCIM/100APPLE/IMG_0001.JPG",
    "Media/DCIM/100APPLE/IMG_0002.JPG",
    nullptr,
    "Media/DCIM/100APPLE/IMG_0003.PNG",
    nullptr,
    nullptr,
    "Media/DCIM/100APPLE/IMG_0004.JPG",
    "Media/DCIM/100APPLE/IMG_0007.JPG",
};

} // namespace

std::span<const SampleExtraMedia> SampleExtraMediaFiles()
{
    return kExtraMedia;
}

std::span<const SamplePlainFile> SamplePlainFiles()
{
    return kPlainFiles;
}

std::span<const char* const> SampleThumbnailCacheFrames()
{
    return kCacheFrames;
}

std::uint8_t SampleFrameIdByte(std::size_t index, std::size_t byte)
{
    return static_cast<std::uint8_t>(index * 16 + byte);
}

} // namespace StandIn
