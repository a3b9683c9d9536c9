/*
 * Tests the media-name checks. IsMediaExt takes a bare extension and matches it in any letter case
 * but otherwise exactly. IsVideoFileA and IsVideoFileW take a whole path and must give the same
 * answer for the same ASCII text.
 */
#include "Corvane/Device/Apple/MediaFiles.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace {

struct NameCase {
    const char* name;
    bool expected;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

class MediaExtTest : public ::testing::TestWithParam<NameCase> {};

// A leading dot or a trailing space makes the match fail, and "heic" and "tif" are not in the set.
TEST_P(MediaExtTest, KnowsMediaExtensionsInAnyCase)
{
    EXPECT_EQ(IsMediaExt(GetParam().name), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Extensions, MediaExtTest,
                         ::testing::Values(NameCase{"jpg", true}, NameCase{"JPG", true}, NameCase{"Jpeg", true},
                                           NameCase{"wmv", true}, NameCase{"ai", true}, NameCase{"heic", false},
                                           NameCase{"tif", false}, NameCase{"", false}, NameCase{".jpg", false},
                                           NameCase{"jpg ", false}));

class VideoFileTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VideoFileTest, NarrowAndWideAgree)
{
    const std::string name = GetParam().name;
    EXPECT_EQ(IsVideoFileA(name), GetParam().expected) << name;
    EXPECT_EQ(IsVideoFileW(std::u16string(name.begin(), name.end())), GetParam().expected) << name;
}

// Only the last extension counts, so "clip.mov.jpg" is not video. A folder prefix is allowed, and
// a bare "mov" with no dot fails.
INSTANTIATE_TEST_SUITE_P(Names, VideoFileTest,
                         ::testing::Values(NameCase{"clip.MOV", true}, NameCase{"clip.m4v", true},
                                           NameCase{"a/b/clip.Mp4", true}, NameCase{"clip.wmv", true},
                                           NameCase{"clip.mov.jpg", false}, NameCase{"clip.avi", false},
                                           NameCase{"mov", false}, NameCase{"", false}));

} // namespace
} // namespace Corvane
