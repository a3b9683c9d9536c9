#pragma once
// The pictures and videos of the sample device, one row each: the files it makes and the photo
// library rows that describe them. Adding an asset is adding a row.
#include <span>

namespace StandIn {

enum class AssetKind { Photo = 0, Video = 1 };  // the library's ZKIND
enum class AssetFormat { Jpeg, Png, QuickTime };

// The library's ZSAVEDASSETTYPE: taken on the device, or saved into it from elsewhere.
inline constexpr int kSavedTypeCamera = 3;
inline constexpr int kSavedTypeImported = 2;

// The library's "no location" value for latitude and longitude.
inline constexpr double kNoLocation = -180.0;

struct SampleAsset {
    const char* directory;  // below the media root, as the library's ZDIRECTORY
    const char* fileName;
    AssetKind kind;
    AssetFormat format;
    int width;
    int height;
    int savedAssetType;
    double created;  // seconds since 2001-01-01 00:00:00 UTC
    double trashed;  // when it was put in the trash, 0 when it is not there
    bool favorite;
    double duration;  // seconds, videos only
    double latitude;
    double longitude;
};

std::span<const SampleAsset> SampleAssets();

} // namespace StandIn
