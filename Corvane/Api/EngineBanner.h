#pragma once
// The framed banners the engine writes to its log when it has started and when it exits, so a
// reader of a long log sees where each run begins and ends.
#include <string>
#include <string_view>

namespace Corvane {

inline constexpr std::size_t kBannerWidth = 73;

// "**", `indent` blanks, the title, blanks up to the 71st character, "**".
std::string BannerTitleLine(std::string_view title, std::size_t indent);

// A blank line, then the framed "Corvane Init Completed".
void LogStartBanner();
// The framed "Corvane Exiting", then a blank line.
void LogExitBanner();

} // namespace Corvane
