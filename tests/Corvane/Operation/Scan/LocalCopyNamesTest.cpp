/*
 * Checks how LocalCopyNames picks unused file names in one folder. A repeated name gets " (n)"
 * inserted before its extension, and names differing only in letter case count as the same. Files
 * and folders already on disk count as taken. A claimed name never leaves the folder.
 */
#include "Corvane/Operation/Scan/LocalCopyNames.h"

#include "Corvane/Common/PathHelpers.h"
#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane;

TEST(LocalCopyNames, SameNameTwiceGetsANumberedSecondCopy)
{
    TempFolder dir;
    LocalCopyNames names(WidePath(dir.Path()) + u"/");
    const std::u16string folder = names.Folder();
    EXPECT_EQ(names.Claim("IMG_0007.JPG"), folder + u"IMG_0007.JPG");
    // The second claim of the same name gets (2), and the lowercase spelling is counted with them,
    // so it gets (3) while keeping its own case.
    EXPECT_EQ(names.Claim("IMG_0007.JPG"), folder + u"IMG_0007 (2).JPG");
    EXPECT_EQ(names.Claim("img_0007.jpg"), folder + u"img_0007 (3).jpg");
    EXPECT_EQ(names.Claim("0a1b2c3d"), folder + u"0a1b2c3d");
    // With no extension, the number goes at the end of the name.
    EXPECT_EQ(names.Claim("0a1b2c3d"), folder + u"0a1b2c3d (2)");
}

TEST(LocalCopyNames, FilesAlreadyInTheFolderAreNotTaken)
{
    TempFolder dir;
    std::ofstream(dir.Path() / "0_VideoThumb.jpg") << "thumbnail";
    // A directory of that name counts as taken too.
    std::filesystem::create_directory(dir.Path() / "IMG_0001.JPG");
    LocalCopyNames names(WidePath(dir.Path()) + u"/");
    EXPECT_EQ(names.Claim("0_VideoThumb.jpg"), names.Folder() + u"0_VideoThumb (2).jpg");
    EXPECT_EQ(names.Claim("IMG_0001.JPG"), names.Folder() + u"IMG_0001 (2).JPG");
}

TEST(LocalCopyNames, HostileNamesStayInsideTheFolder)
{
    TempFolder dir;
    LocalCopyNames names(WidePath(dir.Path()) + u"/");
    for (const char* hostile : {"../outside.jpg", "..", "/", "a/../../b.jpg"}) {
        const std::u16string local = names.Claim(hostile);
        // Whatever ".." or "/" parts the name holds, the claimed path's folder stays the one
        // given.
        EXPECT_EQ(GetDirPartW(local), names.Folder()) << hostile;
    }
}

TEST(LocalCopyNames, NumbersGoOnPastNamesTakenMeanwhile)
{
    TempFolder dir;
    std::ofstream(dir.Path() / "cover (3)") << "already there";
    LocalCopyNames names(WidePath(dir.Path()) + u"/");
    // "cover (2)" is free on disk and is claimed as it stands.
    EXPECT_EQ(names.Claim("cover (2)"), names.Folder() + u"cover (2)");
    // The second plain "cover" finds (2) claimed above and (3) on disk, so it gets (4), then (5)
    // and (6).
    for (const char16_t* expected : {u"cover", u"cover (4)", u"cover (5)", u"cover (6)"})
        EXPECT_EQ(names.Claim("cover"), names.Folder() + expected);
}
