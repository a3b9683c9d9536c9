/*
 * Checks that the thumbnail cache extractor turns the sample device's cache file into one bitmap
 * record for each frame that holds a picture, each looking like the picture it copies. The cache
 * is copied into a temporary folder under a table entry's name. The extractor gets that folder, a
 * results list, a media reader and a stop check. Selecting the entry and then extracting all
 * frames fills the results in frame order.
 */
#include "Corvane/Operation/Scan/IthmbExtractor.h"

#include "Corvane/Common/TextHelpers.h"

#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "PlatformStandIns/SampleDevice/SampleExtraFiles.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/SampleDeviceCopy.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>

using namespace Corvane;
using namespace StandIn;

namespace {

namespace fs = std::filesystem;

// The name passed in is expected to be listed in g_IthmbTable.
const IthmbTableEntry& EntryNamed(const std::string& name)
{
    return *std::find_if(g_IthmbTable.begin(), g_IthmbTable.end(),
                         [&](const IthmbTableEntry& e) { return name == e.name; });
}

// The mean colour of a picture, to tell a thumbnail of it from another picture's.
QRgb MeanColour(const QImage& image)
{
    // Smooth scaling down to one pixel blends every pixel into a single average colour.
    const QImage small = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.pixel(0, 0);
}

// The sum of the red, green and blue differences, from 0 to 765.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace

// The sample device's cache holds small copies of real pictures; each comes back as a bitmap
// that looks like its picture.
TEST(SampleThumbnailCache, FramesComeBackAsThePicturesTheyCopy)
{
    TempFolder temp;
    const fs::path device = temp.Path() / "device";
    CopySampleDevice(device);
    const fs::path out = temp.Path() / "Ithmb";
    fs::create_directories(out);
    // The copy takes the name of the table entry selected below, 3319.ithmb.
    fs::copy_file(device / kThumbnailCachePath, out / "3319.ithmb");

    MediaInfoReader mediaInfo;
    IthmbExtractor::Results results;
    // The stop check always answers false, so extraction runs to the last frame.
    IthmbExtractor extractor(nullptr, WidePath(out) + u"/", &results, &mediaInfo, [] { return false; });
    extractor.SelectEntry(EntryNamed("3319.ithmb"));
    extractor.ExtractAll();

    const auto frames = SampleThumbnailCacheFrames();
    const auto pictures = std::count_if(frames.begin(), frames.end(), [](const char* f) { return f != nullptr; });
    ASSERT_EQ(results.size(), static_cast<std::size_t>(pictures));
    // `next` counts records and `index` counts frames. Empty frames give no record, so frames {a,
    // null, b} give records 0 and 1, with bitmaps ithmb_1.bmp and ithmb_3.bmp.
    std::size_t next = 0;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        if (frames[index] == nullptr) {
            continue;
        }
        SCOPED_TRACE(frames[index]);
        const auto& record = static_cast<const RI_Photo&>(*results.at(next++));
        const fs::path bitmap = out / ("ithmb_" + std::to_string(index + 1) + ".bmp");
        EXPECT_EQ(record.PathFile, WidePath(bitmap));
        EXPECT_EQ(record.Size, 50294);
        EXPECT_EQ(record.Width, 160);
        EXPECT_EQ(record.Height, 157);
        // The first id byte, in hex, must open the record's Uuid.
        const std::uint8_t firstIdByte = SampleFrameIdByte(index, 0);
        EXPECT_EQ(record.Uuid.substr(0, 2), BytesToHex(&firstIdByte, 1));
        const QImage frame(QString::fromStdString(bitmap.string()));
        const QImage picture(QString::fromStdString((device / frames[index]).string()));
        ASSERT_FALSE(frame.isNull());
        ASSERT_FALSE(picture.isNull());
        // A thumbnail of its own picture stays within 24 of that picture's mean colour.
        EXPECT_LT(ColourDistance(MeanColour(frame), MeanColour(picture)), 24);
    }
}
