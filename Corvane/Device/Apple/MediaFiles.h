#pragma once
// Which device files the engine treats as photos and videos.
#include <array>
#include <string>
#include <string_view>

namespace Corvane {

// Lower-case extensions, without dot, of the files a media sweep keeps.
extern const std::array<std::string_view, 23> g_MediaExts;

// True when the extension (without dot) is a media extension, in any ASCII letter case.
bool IsMediaExt(const std::string& ext);

// True when the name ends with a video extension (.m4v, .mp4, .mov, .wmv), in any letter case.
bool IsVideoFileA(const std::string& name);
bool IsVideoFileW(const std::u16string& name);

} // namespace Corvane
