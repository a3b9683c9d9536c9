/*
 * Holds the sample device's assets as one constant table and hands it out as a span. The device
 * maker, the photo library writer and the maker's date helpers all read this same table.
 */
#include "PlatformStandIns/SampleDevice/SampleAssets.h"

namespace StandIn {

namespace {

// Dates in seconds since 2001-01-01: early March 2021.
constexpr double kMarch1 = 636285600.0;
constexpr double kDay = 86400.0;

// Each row gives directory, file name, kind, format, size, saved type, creation and trash dates,
// favourite flag, duration and location. A trash date of 0 means not trashed, and photos carry a
// duration of 0.
constexpr SampleAsset kAssets[] = {
    {"DCIM/100APPLE", "IMG_0001.JPG", AssetKind::Photo, AssetFormat::Jpeg, 640, 480, kSavedTypeCamera,
     kMarch1, 0, true, 0, 52.5163, 13.3777},
    {"DCIM/100APPLE", "IMG_0002.JPG", AssetKind::Photo, AssetFormat::Jpeg, 1024, 768, kSavedTypeCamera,
     kMarch1 + 3600, kMarch1 + 9 * kDay, false, 0, 52.5200, 13.4050},
    {"DCIM/100APPLE", "IMG_0003.PNG", AssetKind::Photo, AssetFormat::Png, 390, 844, kSavedTypeImported,
     kMarch1 + kDay, 0, false, 0, kNoLocation, kNoLocation},
    {"DCIM/100APPLE", "IMG_0004.JPG", AssetKind::Photo, AssetFormat::Jpeg, 320, 240, kSavedTypeCamera,
     kMarch1 + 2 * kDay, kMarch1 + 10 * kDay, false, 0, kNoLocation, kNoLocation},
    {"DCIM/100APPLE", "IMG_0005.MOV", AssetKind::Video, AssetFormat::QuickTime, 320, 240, kSavedTypeCamera,
     kMarch1 + 3 * kDay, 0, false, 1.0, 48.8584, 2.2945},
    {"DCIM/100APPLE", "IMG_0006.MOV", AssetKind::Video, AssetFormat::QuickTime, 160, 120, kSavedTypeCamera,
     kMarch1 + 4 * kDay, kMarch1 + 11 * kDay, false, 1.0, kNoLocation, kNoLocation},
};

} // namespace

std::span<const SampleAsset> SampleAssets()
{
    return kAssets;
}

} // namespace StandIn
