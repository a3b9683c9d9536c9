#include "Corvane/Operation/Scan/LibraryFileIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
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

std::vector<LibraryFileIndex::Row> RowsOf(const std::vector<std::string>& devPaths)
{
    std::vector<LibraryFileIndex::Row> rows;
    for (const std::string& devPath : devPaths) {
        rows.push_back({Utf8ToWide(devPath), ThumbPathOf(devPath)});
    }
    return rows;
}

// Copies of one file and of its library thumbnail, as a backup lists those that many
// applications keep: every copy matches the row that names the file.
std::vector<ManifestEntry> CopiesOf(const std::string& devPath, int copies)
{
    std::vector<ManifestEntry> entries;
    for (int copy = 0; copy < copies; ++copy) {
        entries.push_back(Entry("Media" + devPath, u"/full-" + Utf8ToWide(std::to_string(copy))));
    }
    for (int copy = 0; copy < copies; ++copy) {
        entries.push_back(Entry("Media/PhotoData/Thumbnails/V2" + devPath + "/5005.JPG",
                                u"/thumb-" + Utf8ToWide(std::to_string(copy))));
    }
    return entries;
}

// Answers the matching's asks whether to stop: no up to the ask before `stopAt`, yes from it on.
// The matching asks before every row and at every place it compares a row's path with an entry's,
// so the asks also count its work.
struct StopAsks {
    explicit StopAsks(std::size_t stopAtAsk = std::numeric_limits<std::size_t>::max()) : stopAt(stopAtAsk) {}

    LibraryFileIndex::StopCheck Check()
    {
        return [this] { return ++count >= stopAt; };
    }

    const std::size_t stopAt;
    std::atomic<std::size_t> count{0};
};

Located LocatedOf(const LibraryFileIndex::Match& match)
{
    return {match.pathFile ? *match.pathFile : u"", match.thumbPathFile ? *match.thumbPathFile : u""};
}

// The index's answers for rows of these device paths, each with its library thumbnail path.
std::vector<Located> FindInIndex(const LibraryFileIndex& index, const std::vector<std::string>& devPaths)
{
    StopAsks never;
    const std::optional<std::vector<LibraryFileIndex::Match>> matches = index.FindAll(RowsOf(devPaths), never.Check());
    if (!matches) {
        ADD_FAILURE() << "the matching stopped unasked";
        return {};
    }
    std::vector<Located> located;
    for (const LibraryFileIndex::Match& match : *matches) {
        located.push_back(LocatedOf(match));
    }
    return located;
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
    const std::vector<Located> found = FindInIndex(index, {devPath});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pathFile, GetParam().expected.pathFile);
    EXPECT_EQ(found[0].thumbPathFile, GetParam().expected.thumbPathFile);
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

// Random manifests and rows made of a few colliding names in differing letter case (so that rows
// share their paths, or differ in letter case only), compared with the walk for every row.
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
        std::vector<std::string> devPaths;
        for (int row = 0; row < 20; ++row) {
            devPaths.push_back(pick(leads) + pick(folders) + "/" + pick(names));
        }
        const std::vector<Located> found = FindInIndex(LibraryFileIndex(entries), devPaths);
        ASSERT_EQ(found.size(), devPaths.size());
        for (std::size_t row = 0; row < devPaths.size(); ++row) {
            const Located expected = WalkManifest(entries, Utf8ToWide(devPaths[row]), ThumbPathOf(devPaths[row]));
            ASSERT_EQ(found[row].pathFile, expected.pathFile) << "round " << round << ", " << devPaths[row];
            ASSERT_EQ(found[row].thumbPathFile, expected.thumbPathFile) << "round " << round << ", " << devPaths[row];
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
    std::vector<std::string> devPaths;
    for (int row = 0; row < kRows; ++row) {
        devPaths.push_back("/x/x/IMG_" + std::to_string(row) + ".JPG");
    }
    const std::vector<Located> found = FindInIndex(LibraryFileIndex(entries), devPaths);
    ASSERT_EQ(found.size(), devPaths.size());
    for (int row = 0; row < kRows; ++row) {
        ASSERT_EQ(found[row].pathFile, entries[row].localPath) << row;
    }
}

// Rows that all name one file, in several letter cases, against a backup that holds many copies
// of that file and of its thumbnail (a hostile backup): every row matches every copy. Each row
// gets what the walk gives, and the copies are compared about once for all the rows together,
// not once per row: rows x copies is minutes for a library and a backup of real size.
TEST(LibraryFileIndexTest, RowsSharingANameWithManyCopiesOfItsFiles)
{
    constexpr int kCopies = 1000;
    constexpr std::size_t kRows = 100;
    const std::vector<std::string> spellings = {"/DCIM/100APPLE/IMG_0001.JPG", "/dcim/100apple/img_0001.jpg",
                                                "/DCIM/100APPLE/img_0001.JPG", "/Dcim/100Apple/Img_0001.Jpg"};
    const std::vector<ManifestEntry> entries = CopiesOf(spellings[0], kCopies);
    std::vector<std::string> devPaths;
    for (std::size_t row = 0; row < kRows; ++row) {
        devPaths.push_back(spellings[row % spellings.size()]);
    }
    const LibraryFileIndex index(entries);
    StopAsks asks;
    const std::optional<std::vector<LibraryFileIndex::Match>> matches = index.FindAll(RowsOf(devPaths), asks.Check());
    ASSERT_TRUE(matches);
    ASSERT_EQ(matches->size(), kRows);
    for (const std::string& spelling : spellings) {
        // The walk takes every full-size copy and ends at the first thumbnail.
        const Located expected = WalkManifest(entries, Utf8ToWide(spelling), ThumbPathOf(spelling));
        ASSERT_EQ(expected.pathFile, u"/full-" + Utf8ToWide(std::to_string(kCopies - 1)));
        ASSERT_EQ(expected.thumbPathFile, u"/thumb-0");
        for (std::size_t row = 0; row < kRows; ++row) {
            if (devPaths[row] == spelling) {
                const Located found = LocatedOf((*matches)[row]);
                ASSERT_EQ(found.pathFile, expected.pathFile) << row;
                ASSERT_EQ(found.thumbPathFile, expected.thumbPathFile) << row;
            }
        }
    }
    // Once per row, and each entry at most once for each of the two paths of the rows' file.
    EXPECT_GE(asks.count, kRows);
    EXPECT_LE(asks.count, kRows + 2 * entries.size());
}

struct StopCase {
    const char* name;
    std::vector<std::string> devPaths;
    std::size_t stopAt;  // the ask answered yes first
};

void PrintTo(const StopCase& value, std::ostream* out)
{
    *out << value.name;
}

std::vector<std::string> DistinctNamesMatchingNothing(int rows)
{
    std::vector<std::string> devPaths;
    for (int row = 0; row < rows; ++row) {
        devPaths.push_back("/DCIM/100APPLE/IMG_" + std::to_string(100000 + row) + ".JPG");
    }
    return devPaths;
}

class LibraryFileIndexStopTest : public ::testing::TestWithParam<StopCase> {};

// A stop ends the matching at the next ask, whether it comes before the rows, between rows that
// cost nothing, or amid the thousands of copies that one row matches; the matching then reports
// that it stopped.
TEST_P(LibraryFileIndexStopTest, EndsTheMatchingAtTheNextAsk)
{
    const std::vector<ManifestEntry> entries = CopiesOf("/DCIM/100APPLE/IMG_0001.JPG", 2000);
    const LibraryFileIndex index(entries);
    StopAsks unstopped;
    ASSERT_TRUE(index.FindAll(RowsOf(GetParam().devPaths), unstopped.Check()));
    EXPECT_GT(unstopped.count, 2 * GetParam().stopAt) << "the stop would not come early";

    StopAsks asks(GetParam().stopAt);
    EXPECT_FALSE(index.FindAll(RowsOf(GetParam().devPaths), asks.Check()));
    // Each of the matching's threads may be about to ask once more.
    EXPECT_LE(asks.count, GetParam().stopAt + std::thread::hardware_concurrency());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFileIndexStopTest,
    ::testing::Values(StopCase{"BeforeTheFirstRow", std::vector<std::string>(100, "/DCIM/100APPLE/IMG_0001.JPG"), 1},
                      StopCase{"BetweenRows", DistinctNamesMatchingNothing(2000), 500},
                      StopCase{"WithinOneRowsCopies", {"/DCIM/100APPLE/IMG_0001.JPG"}, 1000}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace Corvane
