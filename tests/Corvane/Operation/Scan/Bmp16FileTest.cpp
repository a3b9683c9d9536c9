/*
 * Checks WriteBmp16, which writes a 54-byte bitmap header followed by the given 16-bit pixels
 * unchanged. The header is read back field by field, and the file is also loaded through QImage.
 * Further cases cover replacing an existing file, failing in a missing folder, and IsAllZero.
 */
#include "Corvane/Operation/Scan/Bmp16File.h"

#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/FrameBytes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>

using namespace Corvane;

TEST(WriteBmp16, HeadersDescribeATopDownSixteenBitPicture)
{
    TempFolder dir;
    const auto frame = MakeFrame(160, 157, kRed555, kBlue555);
    const auto path = dir.Path() / "frame.bmp";
    // The height is passed as -157, which marks rows stored top row first; the pixels take
    // 160*157*2 = 50,240 bytes.
    ASSERT_TRUE(WriteBmp16(WidePath(path), frame.data(), static_cast<std::uint32_t>(frame.size()), 160, -157));

    const std::string bytes = ReadFileBytes(path);
    // 54 header bytes plus 50,240 pixel bytes gives 50,294, the same value the size field at
    // offset 2 must hold.
    ASSERT_EQ(bytes.size(), 50294u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(U32At(bytes, 2), 50294u);
    EXPECT_EQ(U32At(bytes, 6), 0u);
    // Pixels start at 54: the 14-byte file header, then the 40-byte info header whose size field
    // sits at 14.
    EXPECT_EQ(U32At(bytes, 10), 54u);
    EXPECT_EQ(U32At(bytes, 14), 40u);
    EXPECT_EQ(U32At(bytes, 18), 160u);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(bytes, 22)), -157);
    EXPECT_EQ(U16At(bytes, 26), 1u);
    EXPECT_EQ(U16At(bytes, 28), 16u);
    // With compression zero, a 16-bit bitmap is read as 5-5-5, which is the layout MakeFrame
    // writes; the zero counts also mean no palette sits before the pixels.
    for (std::size_t at = 30; at < 54; at += 4) {
        EXPECT_EQ(U32At(bytes, at), 0u) << "offset " << at;
    }
    EXPECT_EQ(std::memcmp(bytes.data() + 54, frame.data(), frame.size()), 0);
}

TEST(WriteBmp16, OpensInQtAsTheFrameWithItsTopRowFirst)
{
    TempFolder dir;
    const auto frame = MakeFrame(80, 78, kRed555, kGreen555);
    const auto path = dir.Path() / "frame.bmp";
    ASSERT_TRUE(WriteBmp16(WidePath(path), frame.data(), static_cast<std::uint32_t>(frame.size()), 80, -78));

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path.string())));
    EXPECT_EQ(image.width(), 80);
    EXPECT_EQ(image.height(), 78);
    EXPECT_EQ(Rgb555Of(image, 0, 0), qRgb(0xF8, 0, 0));
    EXPECT_EQ(Rgb555Of(image, 79, 0), qRgb(0xF8, 0, 0));
    // Row 0 is red and row 1 green only because the negative height makes Qt read the rows
    // top-down.
    EXPECT_EQ(Rgb555Of(image, 0, 1), qRgb(0, 0xF8, 0));
    EXPECT_EQ(Rgb555Of(image, 79, 77), qRgb(0, 0xF8, 0));
}

TEST(WriteBmp16, ReplacesAnEarlierFile)
{
    TempFolder dir;
    const auto path = dir.Path() / "frame.bmp";
    {
        std::ofstream(path) << std::string(100000, 'x');
    }
    const auto frame = MakeFrame(2, 2, kRed555, kRed555);
    ASSERT_TRUE(WriteBmp16(WidePath(path), frame.data(), static_cast<std::uint32_t>(frame.size()), 2, -2));
    // The file is cut to the new size, 54 header bytes plus 2x2 pixels of 2 bytes; none of the
    // 100,000 old bytes remain.
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 8u);
}

TEST(WriteBmp16, FailsWithoutLeavingAFileWhenTheFolderIsMissing)
{
    TempFolder dir;
    const auto path = dir.Path() / "missing" / "frame.bmp";
    const auto frame = MakeFrame(2, 2, kRed555, kRed555);
    EXPECT_FALSE(WriteBmp16(WidePath(path), frame.data(), static_cast<std::uint32_t>(frame.size()), 2, -2));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IsAllZero, TellsWhetherAnyByteIsSet)
{
    const std::uint8_t zeros[5] = {};
    const std::uint8_t lastSet[5] = {0, 0, 0, 0, 1};
    EXPECT_TRUE(IsAllZero(zeros, sizeof zeros));
    // Only the first n bytes are looked at, so the set fifth byte goes unseen with n = 4.
    EXPECT_TRUE(IsAllZero(lastSet, 4));
    EXPECT_FALSE(IsAllZero(lastSet, sizeof lastSet));
    EXPECT_TRUE(IsAllZero(nullptr, 0));
}
