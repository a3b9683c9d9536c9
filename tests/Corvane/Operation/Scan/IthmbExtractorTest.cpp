/*
 * Writes synthetic .ithmb caches into a temporary folder, runs IthmbExtractor on them and checks
 * the bitmaps it writes and the RI_Photo records it appends to `results`. Each cache entry is a
 * frame of the table's smallest size built by MakeFrame, then a 16-byte identifier and 12 trailing
 * bytes. The fixture selects the 3311.ithmb table entry in SetUp before any test runs, and its
 * stop callback compares the record count with `stopAfterRecords`. The cases cover all-zero
 * frames, record fields, a missing media reader, cut-off files, stops, unwritable bitmaps and a
 * missing cache.
 */
#include "Corvane/Operation/Scan/IthmbExtractor.h"

#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/FrameBytes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace Corvane;

namespace {

namespace fs = std::filesystem;

// 3311.ithmb: the smallest frames of the table.
const IthmbTableEntry& SmallEntry()
{
    // The result is dereferenced as found, so the tests rely on the table holding an entry named
    // 3311.ithmb.
    return *std::find_if(g_IthmbTable.begin(), g_IthmbTable.end(),
                         [](const IthmbTableEntry& e) { return std::string(e.name) == "3311.ithmb"; });
}

// Gives 16 consecutive byte values starting at `first`. For example, 0x80 gives 80 81 … 8F, which
// the tests expect back as the record's Uuid in upper-case hex.
std::vector<std::uint8_t> FrameId(std::uint8_t first)
{
    std::vector<std::uint8_t> id(16);
    for (std::size_t i = 0; i < id.size(); ++i) {
        id[i] = static_cast<std::uint8_t>(first + i);
    }
    return id;
}

// One cache entry: frame, identifier, 12 trailing bytes.
std::vector<std::uint8_t> Entry(const std::vector<std::uint8_t>& frame, std::uint8_t idStart)
{
    std::vector<std::uint8_t> bytes = frame;
    const auto id = FrameId(idStart);
    bytes.insert(bytes.end(), id.begin(), id.end());
    // The 12 trailing bytes are 0xEE, so that they cannot be mistaken for zero padding.
    bytes.insert(bytes.end(), 12, 0xEE);
    return bytes;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class IthmbExtractorTest : public ::testing::Test {
protected:
    void SetUp() override { extractor.SelectEntry(SmallEntry()); }

    const RI_Photo& Record(std::size_t i) const { return static_cast<const RI_Photo&>(*results.at(i)); }
    std::vector<std::uint8_t> Frame(std::uint16_t top, std::uint16_t rest) const
    {
        // The asserts below expect this frame to be 80 x 78 pixels of 2 bytes each.
        return MakeFrame(SmallEntry().width, SmallEntry().height, top, rest);
    }
    fs::path Out(const char* name) const { return dir.Path() / name; }

    TempFolder dir;
    MediaInfoReader mediaInfo;
    IthmbExtractor::Results results;
    // The extraction is stopped once it has recorded this many frames.
    std::size_t stopAfterRecords = SIZE_MAX;
    // Declared last so that `dir`, `mediaInfo` and `results`, which it takes, are already
    // constructed. The lambda ends the extraction once `results` holds `stopAfterRecords` records.
    IthmbExtractor extractor{nullptr, WidePath(dir.Path()) + u"/", &results, &mediaInfo,
                             [this] { return results.size() >= stopAfterRecords; }};
};

} // namespace

TEST_F(IthmbExtractorTest, SkipsAllZeroFramesButKeepsTheirNumbers)
{
    std::vector<std::uint8_t> cache = Entry(Frame(kRed555, kBlue555), 0x00);
    // All-zero bytes of a frame's length, as the second entry, with identifier 0x40.
    const auto zero = Entry(std::vector<std::uint8_t>(Frame(0, 0).size(), 0), 0x40);
    const auto third = Entry(Frame(kGreen555, kRed555), 0x80);
    cache.insert(cache.end(), zero.begin(), zero.end());
    cache.insert(cache.end(), third.begin(), third.end());
    WriteBytes(Out("3311.ithmb"), cache);

    extractor.ExtractAll();

    // Files are numbered by their entry's position, so the skipped zero frame leaves a gap at
    // ithmb_2 instead of the third frame taking that name.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(fs::exists(Out("ithmb_1.bmp")));
    EXPECT_FALSE(fs::exists(Out("ithmb_2.bmp")));
    EXPECT_TRUE(fs::exists(Out("ithmb_3.bmp")));
    EXPECT_EQ(Record(0).PathFile, WidePath(Out("ithmb_1.bmp")));
    EXPECT_EQ(Record(0).Uuid, "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(Record(1).PathFile, WidePath(Out("ithmb_3.bmp")));
    EXPECT_EQ(Record(1).Uuid, "808182838485868788898A8B8C8D8E8F");

    // The headers describe a top-down picture of the table's frame size.
    const std::string thirdBytes = ReadFileBytes(Out("ithmb_3.bmp"));
    // A 54-byte header plus 80 * 78 * 2 = 12480 pixel bytes, which makes 12534.
    ASSERT_EQ(thirdBytes.size(), 54u + 80u * 78u * 2u);
    EXPECT_EQ(thirdBytes.substr(0, 2), "BM");
    EXPECT_EQ(U32At(thirdBytes, 2), thirdBytes.size());
    EXPECT_EQ(U32At(thirdBytes, 18), 80u);
    // A negative height at offset 22 marks the rows as stored top-down.
    EXPECT_EQ(static_cast<std::int32_t>(U32At(thirdBytes, 22)), -78);

    QImage third_image(QString::fromStdString(Out("ithmb_3.bmp").string()));
    ASSERT_FALSE(third_image.isNull());
    // The third frame was made with green as `top` and red as `rest`. A full 5-bit channel (31)
    // shifted left by 3 reads back as 0xF8.
    EXPECT_EQ(Rgb555Of(third_image, 0, 0), qRgb(0, 0xF8, 0));
    EXPECT_EQ(Rgb555Of(third_image, 0, 1), qRgb(0xF8, 0, 0));
}

TEST_F(IthmbExtractorTest, RecordDescribesTheBitmap)
{
    WriteBytes(Out("3311.ithmb"), Entry(Frame(kRed555, kBlue555), 0x10));

    extractor.ExtractAll();

    ASSERT_EQ(results.size(), 1u);
    const RI_Photo& record = Record(0);
    EXPECT_EQ(record.RiClass, RI_CLASS_PHOTOS);
    EXPECT_EQ(record.Kind, RI_KIND_ITHMB_FRAME);
    EXPECT_EQ(record.Flags.bits, 0x1u);
    EXPECT_EQ(record.DevFileName, u"ithmb_1.bmp");  // a bitmap has no title
    // The record's size is the whole bitmap file, 12534 bytes.
    EXPECT_EQ(record.Size, static_cast<std::int32_t>(54 + 80 * 78 * 2));
    EXPECT_EQ(record.Width, 80);
    EXPECT_EQ(record.Height, 78);
    EXPECT_GT(record.Created, 0);
    EXPECT_TRUE(record.DevPath.empty());
    EXPECT_TRUE(record.ThumbPathFile.empty());
}

TEST_F(IthmbExtractorTest, WithoutMediaInfoTheRecordTakesTheFrameSizeAndNoName)
{
    // A second extractor without a media reader and without stops, writing into the same
    // `results`. The fixture's extractor is not run here.
    IthmbExtractor plain(nullptr, WidePath(dir.Path()) + u"/", &results, nullptr, [] { return false; });
    plain.SelectEntry(SmallEntry());
    WriteBytes(Out("3311.ithmb"), Entry(Frame(kRed555, kBlue555), 0x10));

    plain.ExtractAll();

    ASSERT_EQ(results.size(), 1u);
    // Unlike the record above, where the name came through the media reader, no name is set
    // without it.
    EXPECT_TRUE(Record(0).DevFileName.empty());
    EXPECT_EQ(Record(0).Width, 80);
    EXPECT_EQ(Record(0).Height, 78);
}

// A cache copied from a device that was unplugged ends anywhere: only whole frames with their
// identifiers count, and nothing half is left behind.
TEST_F(IthmbExtractorTest, CutOffFileEndsTheExtractionAtTheLastWholeEntry)
{
    const auto whole = Entry(Frame(kRed555, kBlue555), 0x00);
    const auto frameSize = Frame(0, 0).size();
    // `keptOfSecondEntry` is how many bytes of the second entry survive the cut.
    const struct {
        const char* name;
        std::size_t keptOfSecondEntry;
    } cases[] = {
        {"cut inside the frame", frameSize / 2},
        {"cut inside the identifier", frameSize + 10},
        {"cut right after the frame", frameSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and no records, so that the previous case's
        // ithmb_1.bmp and record cannot satisfy this one.
        results.clear();
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        std::vector<std::uint8_t> cache = whole;
        const auto second = Entry(Frame(kGreen555, kGreen555), 0x20);
        // Only the first `keptOfSecondEntry` bytes of the second entry are appended.
        cache.insert(cache.end(), second.begin(), second.begin() + static_cast<std::ptrdiff_t>(c.keptOfSecondEntry));
        WriteBytes(Out("3311.ithmb"), cache);

        extractor.ExtractAll();

        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(Record(0).Uuid, "000102030405060708090A0B0C0D0E0F");
        EXPECT_FALSE(fs::exists(Out("ithmb_2.bmp")));
    }
}

// A stop ends the extraction before its next frame: a dense cache of a big library holds tens of
// thousands. What was recorded by then is whole.
TEST_F(IthmbExtractorTest, AStopEndsTheExtractionBeforeTheNextFrame)
{
    std::vector<std::uint8_t> cache;
    // Identifiers start at 0, 16, …, 144, so each entry's identifier differs from the others.
    for (std::uint8_t n = 0; n < 10; ++n) {
        const auto entry = Entry(Frame(kRed555, kBlue555), static_cast<std::uint8_t>(n * 16));
        cache.insert(cache.end(), entry.begin(), entry.end());
    }
    WriteBytes(Out("3311.ithmb"), cache);
    // The stop callback answers yes once three records exist.
    stopAfterRecords = 3;

    extractor.ExtractAll();

    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(fs::exists(Out("ithmb_4.bmp")));
    // Each recorded bitmap has its full 12534 bytes.
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(fs::file_size(fs::path(Record(i).PathFile)), 54u + 80u * 78u * 2u);
}

TEST_F(IthmbExtractorTest, LastEntryWithoutItsTrailingBytesStillCounts)
{
    auto cache = Entry(Frame(kRed555, kBlue555), 0x00);
    // Only the final entry's 12 trailing bytes are dropped. The frame and identifier are left
    // whole.
    cache.resize(cache.size() - 12);
    WriteBytes(Out("3311.ithmb"), cache);

    extractor.ExtractAll();

    EXPECT_EQ(results.size(), 1u);
}

TEST_F(IthmbExtractorTest, BitmapThatCannotBeWrittenGetsNoRecord)
{
    WriteBytes(Out("3311.ithmb"), Entry(Frame(kRed555, kBlue555), 0x00));
    // The directory occupies the bitmap's path, so writing the bitmap fails.
    fs::create_directory(Out("ithmb_1.bmp"));  // a folder stands where the bitmap goes

    extractor.ExtractFile(WidePath(Out("3311.ithmb")));

    EXPECT_TRUE(results.empty());
}

TEST_F(IthmbExtractorTest, MissingCacheFileGivesNothing)
{
    // No cache file was written at this path.
    extractor.ExtractFile(WidePath(Out("3311.ithmb")));
    EXPECT_TRUE(results.empty());
}
