/*
 * Tests WindowsFileObj, an object bound to one path that can create, open, read, write, seek,
 * resize, close and delete its file. Each test works in a TempFolder and checks the file on disk
 * with ReadFileBytes after closing it. The tests cover the position left by each call and what a
 * closed or failed object returns.
 */
#include "Corvane/Common/WindowsFileObj.h"

#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Corvane::SeekMethod;
using Corvane::WindowsFileObj;

TEST(WindowsFileObj, WriteThenReadBack)
{
    TempFolder temp;
    const fs::path path = temp.Path() / "thumb.bmp";
    WindowsFileObj file(WidePath(path));
    EXPECT_FALSE(file.Exists());
    ASSERT_TRUE(file.Create());
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.Write("header", 6));
    EXPECT_TRUE(file.Write("pixels", 6));
    EXPECT_EQ(file.Tell(), 12u);
    EXPECT_EQ(file.GetSize(), 12);
    // WriteAt puts "PIX" over bytes 6 to 8 and leaves the position just after them, at 9, not at
    // the old end of 12.
    EXPECT_TRUE(file.WriteAt("PIX", 3, 6));
    EXPECT_EQ(file.Tell(), 9u);
    EXPECT_TRUE(file.Flush());

    char buffer[16] = {};
    std::uint32_t count = 4;
    // ReadAt reads bytes 2 to 5 and, like WriteAt, leaves the position after what it read, at 6.
    EXPECT_TRUE(file.ReadAt(buffer, count, 2));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buffer, count), "ader");
    EXPECT_EQ(file.Tell(), 6u);
    count = sizeof buffer; // more than is left: the read stops at the end
    // Asks for 16 bytes from position 6 of a 12-byte file. The read gets 6 bytes and sets count to
    // 6.
    EXPECT_TRUE(file.Read(buffer, count));
    EXPECT_EQ(std::string(buffer, count), "PIXels");

    // From the end: 12 - 3 = 9. From the current position: 9 - 4 = 5. From the beginning, a
    // negative offset fails.
    EXPECT_TRUE(file.Seek(-3, SeekMethod::FromEnd));
    EXPECT_EQ(file.Tell(), 9u);
    EXPECT_TRUE(file.Seek(-4, SeekMethod::FromCurrent));
    EXPECT_EQ(file.Tell(), 5u);
    EXPECT_TRUE(file.Seek(1, SeekMethod::FromBegin));
    EXPECT_EQ(file.Tell(), 1u);
    EXPECT_FALSE(file.Seek(-2, SeekMethod::FromBegin));

    // Close returns non-zero when it closes the file and 0 when the object is already closed.
    EXPECT_NE(file.Close(), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadFileBytes(path), "headerPIXels");
}

TEST(WindowsFileObj, SetSizeMovesToTheNewEnd)
{
    TempFolder temp;
    WindowsFileObj file(WidePath(temp.Path() / "f"));
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(file.Write("0123456789", 10));
    // Shrinking to 4 and then growing to 8 each leave the position at the new end.
    EXPECT_TRUE(file.SetSize(4));
    EXPECT_EQ(file.GetSize(), 4);
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_TRUE(file.SetSize(8));
    EXPECT_EQ(file.GetSize(), 8);
    EXPECT_EQ(file.Tell(), 8u);
}

TEST(WindowsFileObj, OpenKeepsCreateTruncates)
{
    TempFolder temp;
    const fs::path path = temp.Path() / "f";
    std::ofstream(path) << "kept";
    {
        WindowsFileObj file(WidePath(path));
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(file.GetSize(), 4);
    } // the destructor closes the file
    WindowsFileObj file(WidePath(path));
    ASSERT_TRUE(file.Create());
    // Open kept the 4 bytes already written, while Create empties the same file.
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_NE(file.Close(), 0);
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(fs::exists(path));
    // A second Delete fails because the file is already gone.
    EXPECT_FALSE(file.Delete());
}

TEST(WindowsFileObj, FailuresLeaveTheObjectClosed)
{
    TempFolder temp;
    WindowsFileObj inMissingFolder(WidePath(temp.Path() / "missing/f"));
    EXPECT_FALSE(inMissingFolder.Create());
    EXPECT_FALSE(inMissingFolder.IsOpen());

    WindowsFileObj missing(WidePath(temp.Path() / "f"));
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Exists());

    // Every operation on a closed object fails.
    EXPECT_EQ(missing.GetSize(), -1);
    // A closed object reports a size of -1, a position of 0, and a count of 0 from Read. Even a
    // write of zero bytes fails.
    EXPECT_EQ(missing.Tell(), 0u);
    EXPECT_FALSE(missing.Flush());
    EXPECT_FALSE(missing.SetSize(1));
    EXPECT_FALSE(missing.Seek(0, SeekMethod::FromBegin));
    EXPECT_FALSE(missing.Write("x", 1));
    EXPECT_FALSE(missing.Write("", 0));
    char buffer[4];
    std::uint32_t count = sizeof buffer;
    EXPECT_FALSE(missing.Read(buffer, count));
    EXPECT_EQ(count, 0u);

    // A folder is not a file.
    EXPECT_FALSE(WindowsFileObj(WidePath(temp.Path())).Exists());
}

} // namespace
