#include "Corvane/Device/Apple/MediaFiles.h"

#include "Corvane/Common/TextHelpers.h"

#include <algorithm>

namespace Corvane {

const std::array<std::string_view, 23> g_MediaExts{
    "bmp", "jpg", "jpeg", "png", "tiff", "gif", "pcx", "tga", "exif", "fpx", "svg", "psd",
    "cdr", "pcd", "eps", "dxf", "ufo", "ai", "raw", "m4v", "mp4", "mov", "wmv",
};

namespace {
constexpr std::array<std::string_view, 4> kVideoSuffixes{".m4v", ".mp4", ".mov", ".wmv"};
}

bool IsMediaExt(const std::string& ext)
{
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return std::find(g_MediaExts.begin(), g_MediaExts.end(), lower) != g_MediaExts.end();
}

bool IsVideoFileA(const std::string& name)
{
    return std::any_of(kVideoSuffixes.begin(), kVideoSuffixes.end(), [&](std::string_view suffix) {
        return EndsWithNoCaseA(name, std::string(suffix));
    });
}

bool IsVideoFileW(const std::u16string& name)
{
    return std::any_of(kVideoSuffixes.begin(), kVideoSuffixes.end(), [&](std::string_view suffix) {
        return EndsWithNoCaseW(name, std::u16string(suffix.begin(), suffix.end()));
    });
}

} // namespace Corvane
