/*
 * Checks the bytes SaveDirItemsToBuf writes: a little-endian 32-bit entry count, then each entry's
 * number fields and length-prefixed texts, entries in listing order.
 */
#include "Corvane/Api/DeviceDirItemsBuffer.h"

#include "tests/Corvane/Api/BufferBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvane {
namespace {

using Testing::BufferPtr;
using Testing::ContentOf;

TEST(DeviceDirItemsBuffer, EmptyListingIsACountOfZero)
{
    const BufferPtr buffer(SaveDirItemsToBuf({}));
    ASSERT_NE(buffer, nullptr);
    // An empty listing still writes the four-byte count.
    EXPECT_EQ(ContentOf(buffer), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(DeviceDirItemsBuffer, EntriesAreLaidOutByteForByteInListingOrder)
{
    DEVICE_FILE_INFO link;
    // Distinct byte values show the byte order: 0x01020304 is written low byte first, as 4, 3, 2,
    // 1.
    link.size = 0x01020304;
    link.mtime = 5;
    link.birthtime = 0xFFFFFFFF;
    // Each text is written as its byte count plus one, the bytes, then a zero, so "/D/L" becomes
    // 5, 0, 0, 0, the four characters and 0.
    link.path = "/D/L";
    link.name = "L";
    link.reserved3 = "x";
    link.type = DFT_DIRECTORY;
    link.isDirLink = 1;
    // Only name and type are set here, so the expected bytes show zero numbers and each unset text
    // as a length of one and a lone zero.
    DEVICE_FILE_INFO file;
    file.name = "F";
    file.type = DFT_REGULAR;

    const BufferPtr buffer(SaveDirItemsToBuf({link, file}));
    ASSERT_NE(buffer, nullptr);
    const std::vector<std::uint8_t> expected{
        2, 0, 0, 0,                         // entries
        4, 3, 2, 1,                         // size
        5, 0, 0, 0,                         // mtime
        0xFF, 0xFF, 0xFF, 0xFF,             // birthtime
        1, 0, 0, 0, 0,                      // reserved1: empty text
        5, 0, 0, 0, '/', 'D', '/', 'L', 0,  // path
        2, 0, 0, 0, 'L', 0,                 // name
        1, 0, 0, 0, 0,                      // reserved2
        2, 0, 0, 0, 'x', 0,                 // reserved3
        1, 0, 0, 0, 0,                      // reserved4
        2, 0, 0, 0,                         // type
        1,                                  // isDirLink
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // second entry: size, mtime, birthtime
        1, 0, 0, 0, 0,                      // reserved1
        1, 0, 0, 0, 0,                      // path
        2, 0, 0, 0, 'F', 0,                 // name
        1, 0, 0, 0, 0,                      // reserved2
        1, 0, 0, 0, 0,                      // reserved3
        1, 0, 0, 0, 0,                      // reserved4
        1, 0, 0, 0,                         // type
        0,                                  // isDirLink
    };
    EXPECT_EQ(ContentOf(buffer), expected);
}

} // namespace
} // namespace Corvane
