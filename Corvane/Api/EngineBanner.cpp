/*
 * Builds and logs the start and exit banners: LogFramed writes a rule of asterisks, the title line
 * from BannerTitleLine, and the rule again.
 */
#include "Corvane/Api/EngineBanner.h"

#include "Corvane/Common/EngineLog.h"

namespace Corvane {

namespace {

constexpr std::string_view kFrame = "**";

void LogFramed(std::string_view title, std::size_t indent)
{
    const std::string rule(kBannerWidth, '*');
    Log::Info("%s", rule.c_str());
    Log::Info("%s", BannerTitleLine(title, indent).c_str());
    Log::Info("%s", rule.c_str());
}

} // namespace

std::string BannerTitleLine(std::string_view title, std::size_t indent)
{
    std::string line(kFrame);
    line.append(indent, ' ');
    line.append(title);
    // Padding stops two characters short of kBannerWidth, leaving room for the closing frame. For
    // example, "**", 14 blanks and the 22-character start title make 38 characters; 33 blanks
    // bring the line to 71, and the frame brings it to 73. A longer title gets no padding and runs
    // past the width.
    const std::size_t inner = kBannerWidth - kFrame.size();
    if (line.size() < inner) {
        line.append(inner - line.size(), ' ');
    }
    line.append(kFrame);
    return line;
}

void LogStartBanner()
{
    Log::Info(" ");
    LogFramed("Corvane Init Completed", 14);
}

void LogExitBanner()
{
    LogFramed("Corvane Exiting", 17);
    Log::Info(" ");
}

} // namespace Corvane
