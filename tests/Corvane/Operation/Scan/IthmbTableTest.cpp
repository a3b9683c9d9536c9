#include "Corvane/Operation/Scan/IthmbTable.h"

#include "Corvane/Common/Sha1.h"
#include "Corvane/Common/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvane;

// Each identifier is the backup's name for the cache file in the camera roll, so a backup's copy
// of the file can be found by it.
TEST(IthmbTable, IdentifiersNameTheCacheFilesInTheCameraRollDomain)
{
    for (const auto& entry : g_IthmbTable) {
        const Sha1Digest digest =
            Sha1Of(std::string("CameraRollDomain-Media/PhotoData/Thumbnails/") + entry.name);
        EXPECT_EQ(ToLowerA(BytesToHex(digest.data(), static_cast<std::uint32_t>(digest.size()))), entry.fileId)
            << entry.name;
    }
}

// The bitmap writer takes a frame's bytes as its rows: that holds only for rows of whole 4-byte
// groups.
TEST(IthmbTable, EveryFrameRowIsAWholeBitmapRow)
{
    for (const auto& entry : g_IthmbTable) {
        EXPECT_EQ(entry.width * 2 % 4, 0) << entry.name;
        EXPECT_GT(entry.height, 0) << entry.name;
    }
}
