/*
 * Checks two text helpers. BackslashToSlash must turn each backslash into a slash and leave every
 * other unit as it was, including characters that take two units. BannerTitleLine must indent a
 * title, pad it and frame it between "**" markers so that every line is exactly kBannerWidth long.
 */
#include "Corvane/Api/EngineBanner.h"
#include "Corvane/Common/BackslashToSlash.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Corvane {
namespace {

TEST(BackslashToSlash, ReplacesEveryBackslashAndNothingElse)
{
    const std::vector<std::pair<std::u16string, std::u16string>> cases{
        {u"", u""},
        {u"C:\\Program Files\\Apple\\", u"C:/Program Files/Apple/"},
        {u"\\\\server\\share", u"//server/share"},
        {u"already/slashed/\u00e9\U0001F600", u"already/slashed/\u00e9\U0001F600"},
        {u"mixed\\and/both\\", u"mixed/and/both/"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(BackslashToSlash(input), expected);
    }
}

TEST(EngineBanner, TitleLinesAreFramedAndExactlyTheBannerWidth)
{
    const std::string start = BannerTitleLine("Corvane Init Completed", 14);
    // Worked width: 2 for "**", 14 blanks of indent, 22 title characters, 33 blanks and 2 more for
    // "**" make 73. The exit line makes 2 + 17 + 15 + 37 + 2, also 73, which is why both sizes
    // must equal kBannerWidth.
    EXPECT_EQ(start, "**              Corvane Init Completed" + std::string(33, ' ') + "**");
    const std::string exit = BannerTitleLine("Corvane Exiting", 17);
    EXPECT_EQ(exit, "**                 Corvane Exiting" + std::string(37, ' ') + "**");
    EXPECT_EQ(start.size(), kBannerWidth);
    EXPECT_EQ(exit.size(), kBannerWidth);
}

} // namespace
} // namespace Corvane
