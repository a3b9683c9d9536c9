#include "Corvane/Operation/Scan/LibraryFileIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"

namespace Corvane {
namespace {

struct Located {
    std::u16string pathFile;
    std::u16string thumbPathFile;
};

// The manifest walk the index stands in for, entry by entry in manifest order.
Located WalkManifest(const std::vector<ManifestEntry>& entries, const std::u16string& devPath,
                     const std::u16string& thumbPath)
{
    Located found;
    for (const ManifestEntry& entry : entries) {
        if (entry.localPath.empty()) {
            continue;
        }
        const std::u16string rel = Utf8ToWide(entry.relativePath);
        if (ContainsNoCaseW(rel, devPath) && !ContainsNoCaseW(rel, u"PhotoData/Thumbnails/V2")) {
            found.pathFile = entry.localPath;
            if (!found.thumbPathFile.empty()) {
                break;
            }
        } else if (ToLowerW(rel).find(ToLowerW(thumbPath)) != std::u16string::npos) {
            found.thumbPathFile = entry.localPath;
            if (!found.pathFile.empty()) {
                break;
            }
        }
    }
    return found;
}

Located FindInIndex(const LibraryFileIndex& index, const std::u16string& devPath, const std::u16string& thumbPath)
{
    const LibraryFileIndex::Match match = index.Find(devPath, thumbPath);
    return {match.pathFile ? *match.pathFile : u"", match.thumbPathFile ? *match.thumbPathFile : u""};
}

ManifestEntry Entry(const std::string& relativePath, const std::u16string& localPath)
{
    ManifestEntry entry;
    entry.relativePath = relativePath;
    entry.localPath = localPath;
    return entry;
}

std::u16string ThumbPathOf(const std::string& devPath)
{
    return Utf8ToWide("/PhotoData/Thumbnails/V2" + devPath);
}

struct IndexCase {
    const char* name;
    std::vector<ManifestEntry> entries;
    Located expected;  // for the row /DCIM/100APPLE/IMG_0001.JPG
};

void PrintTo(const IndexCase& value, std::ostream* out)
{
    *out << value.name;
}


class LibraryFileIndexCaseTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LibraryFileIndexCaseTest, FindsTheRowsFiles)
{
    const std::string devPath = "/DCIM/100APPLE/IMG_0001.JPG";
    const LibraryFileIndex index(GetParam().entries);
    const Located found = FindInIndex(index, Utf8ToWide(devPath), ThumbPathOf(devPath));
    EXPECT_EQ(found.pathFile, GetParam().expected.pathFile);
    EXPECT_EQ(found.thumbPathFile, GetParam().expected.thumbPathFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFileIndexCaseTest,
    ::testing::Values(
        IndexCase{"WhateverTheLetterCase",
                  {Entry("Media/PhotoData/Photos.sqlite", u"/b/12"),
                   Entry("media/photodata/thumbnails/v2/dcim/100apple/img_0001.jpg/5005.JPG", u"/b/thumb"),
                   Entry("MEDIA/DCIM/100APPLE/img_0001.jpg", u"/b/full"), Entry("Media/DCIM/100APPLE/IMG_0002.JPG", u"/b/other")},
                  {u"/b/full", u"/b/thumb"}},
        // The walk ends at the first thumbnail: neither later match counts.
        IndexCase{"LaterMatchWinsUntilBothAreFound",
                  {Entry("Media/DCIM/100APPLE/IMG_0001.JPG", u"/full-1"), Entry("Media/DCIM/100APPLE/IMG_0001.JPG.aae", u"/full-2"),
                   Entry("Media/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG/5005.JPG", u"/thumb-1"),
                   Entry("Media/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG/5003.JPG", u"/thumb-2"),
                   Entry("Other/DCIM/100APPLE/IMG_0001.JPG", u"/full-3")},
                  {u"/full-2", u"/thumb-1"}},
        // An entry without a stored file is never taken.
        IndexCase{"WithoutThumbnailTheLastFullSizeMatchWins",
                  {Entry("Media/DCIM/100APPLE/IMG_0001.JPG", u"/full-1"), Entry("Media/DCIM/100APPLE/IMG_0001.JPG", u""),
                   Entry("Media/DCIM/100APPLE/img_0001.JPG", u"/full-2")},
                  {u"/full-2", u""}},
        IndexCase{"NothingMatches", {Entry("Media/DCIM/100APPLE/IMG_00012.JPG", u"/b/other")}, {u"", u""}}),
    [](const ::testing::TestParamInfo<IndexCase>& param) { return std::string(param.param.name); });

// Random manifests and rows made of a few colliding names in differing letter case, compared with
// the walk for every row.
TEST(LibraryFileIndexTest, GivesWhatTheManifestWalkGives)
{
    const std::vector<std::string> folders = {"DCIM/100APPLE", "dcim/100apple", "DCIM/101APPLE", "DCIM", "PhotoData/Sync",
                                              "DCIM/100APPLE/IMG_0001.JPG"};
    const std::vector<std::string> names = {"IMG_0001.JPG", "img_0001.jpg", "IMG_0001.JPG.aae", "IMG_00011.JPG",
                                            "IMG_0002.MOV", "ÄBC_0003.HEIC", "äbc_0003.heic"};
    const std::vector<std::string> roots = {"Media/", "media/", "MEDIA/PhotoData/Thumbnails/V2/",
                                            "Media/PhotoData/Thumbnails/V2/", "Media/PhotoData/Thumbnails/v2/x/", "x"};
    const std::vector<std::string> tails = {"", "", "/5005.JPG", ".aae", "/"};
    // Library paths begin with '/'; a path that does not is still found as the walk finds it.
    const std::vector<std::string> leads = {"/", "/", "/", ""};

    std::mt19937 random(20240611);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<ManifestEntry> entries;
        const int entryCount = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < entryCount; ++i) {
            const bool stored = std::uniform_int_distribution<int>(0, 9)(random) != 0;
            entries.push_back(Entry(pick(roots) + pick(folders) + "/" + pick(names) + pick(tails),
                                    stored ? u"/stored/" + Utf8ToWide(std::to_string(i)) : u""));
        }
        const LibraryFileIndex index(entries);
        for (int row = 0; row < 20; ++row) {
            const std::string devPath = pick(leads) + pick(folders) + "/" + pick(names);
            const std::u16string thumbPath = ThumbPathOf(devPath);
            const Located expected = WalkManifest(entries, Utf8ToWide(devPath), thumbPath);
            const Located found = FindInIndex(index, Utf8ToWide(devPath), thumbPath);
            ASSERT_EQ(found.pathFile, expected.pathFile) << "round " << round << ", " << devPath;
            ASSERT_EQ(found.thumbPathFile, expected.thumbPathFile) << "round " << round << ", " << devPath;
        }
    }
}

// Paths of thousands of '/' (a hostile backup): the index is built and answers in about the time
// the paths take to read; an index that sorted the suffix behind every '/' took minutes here.
TEST(LibraryFileIndexTest, PathsOfThousandsOfSlashes)
{
    std::string deep = "Media/";
    for (int level = 0; level < 2500; ++level) {
        deep += "x/";
    }
    constexpr int kRows = 1000;
    std::vector<ManifestEntry> entries;
    for (int row = 0; row < kRows; ++row) {
        entries.push_back(Entry(deep + "IMG_" + std::to_string(row) + ".JPG", u"/stored/" + Utf8ToWide(std::to_string(row))));
    }
    const LibraryFileIndex index(entries);
    for (int row = 0; row < kRows; ++row) {
        const std::string devPath = "/x/x/IMG_" + std::to_string(row) + ".JPG";
        ASSERT_EQ(FindInIndex(index, Utf8ToWide(devPath), ThumbPathOf(devPath)).pathFile, entries[row].localPath) << row;
    }
}

// Rows that all name one file, against a backup that holds many copies of that file and of its
// thumbnail (a hostile backup): every row matches every copy, and each row is answered in about
// the time its copies take to read, with what the walk gives. Telling each thumbnail copy from the
// full-size copies one by one took ten minutes here.
TEST(LibraryFileIndexTest, RowsSharingANameWithManyCopiesOfItsFiles)
{
    constexpr int kCopies = 200000;
    constexpr int kRows = 60;
    const std::string devPath = "/DCIM/100APPLE/IMG_0001.JPG";
    std::vector<ManifestEntry> entries;
    for (int copy = 0; copy < kCopies; ++copy) {
        entries.push_back(Entry("Media" + devPath, u"/full-" + Utf8ToWide(std::to_string(copy))));
    }
    for (int copy = 0; copy < kCopies; ++copy) {
        entries.push_back(Entry("Media/PhotoData/Thumbnails/V2" + devPath + "/5005.JPG",
                                u"/thumb-" + Utf8ToWide(std::to_string(copy))));
    }
    const LibraryFileIndex index(entries);
    // The walk takes every full-size copy and ends at the first thumbnail.
    const Located expected = WalkManifest(entries, Utf8ToWide(devPath), ThumbPathOf(devPath));
    ASSERT_EQ(expected.pathFile, u"/full-" + Utf8ToWide(std::to_string(kCopies - 1)));
    ASSERT_EQ(expected.thumbPathFile, u"/thumb-0");
    for (int row = 0; row < kRows; ++row) {
        const Located found = FindInIndex(index, Utf8ToWide(devPath), ThumbPathOf(devPath));
        ASSERT_EQ(found.pathFile, expected.pathFile) << row;
        ASSERT_EQ(found.thumbPathFile, expected.thumbPathFile) << row;
    }
}

} // namespace
} // namespace Corvane
