// The start's clearing of the temporary root: the root goes at once, and the folder of cleared
// roots, with what earlier runs left there, is deleted whole, nested folders and read-only entries
// included, without following a symbolic link out of the tree.
#include "Corvane/Operation/Scan/TempRootClearing.h"

#include "tests/Support/FolderMoves.h"
#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Corvane::TempRootClearing;

void MakeFile(const fs::path& path)
{
    std::ofstream(path) << "extracted";
}

// What a scan leaves: nested folders, a read-only file, a read-only folder, and links to
// precious entries outside the tree.
void FillLikeAScan(const fs::path& root, const fs::path& outside)
{
    fs::create_directories(root / "AMDserial/Ithmb/deeper");
    fs::create_directories(root / "AMDserial/OtherPhotos");
    for (int i = 0; i < 20; ++i) {
        MakeFile(root / "AMDserial/OtherPhotos" / (std::to_string(i) + "_VideoThumb.jpg"));
    }
    MakeFile(root / "AMDserial/Ithmb/deeper/1.ithmb");
    MakeFile(root / "AMDserial/locked.jpg");
    fs::permissions(root / "AMDserial/locked.jpg", fs::perms::owner_read);
    fs::permissions(root / "AMDserial/Ithmb/deeper", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directory_symlink(outside, root / "AMDserial/folder-link");
    fs::create_symlink(outside / "precious", root / "file-link");
}

class TempRootClearingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(outside_ / "inner");
        MakeFile(outside_ / "precious");
        MakeFile(outside_ / "inner/precious");
    }

    void ExpectOutsideUntouched() const
    {
        EXPECT_TRUE(fs::exists(outside_ / "precious"));
        EXPECT_TRUE(fs::exists(outside_ / "inner/precious"));
    }

    TempFolder temp_;
    const fs::path outside_ = temp_.Path() / "outside";
    const fs::path root_ = temp_.Path() / "ProgramTemp";
    const fs::path cleared_ = temp_.Path() / "ProgramTempCleared";
};

TEST_F(TempRootClearingTest, TheRootGoesAtOnceAndEverythingMovedAsideIsDeleted)
{
    FillLikeAScan(root_, outside_);
    // An earlier run that ended before its clearing was done.
    FillLikeAScan(cleared_ / "1-0", outside_);
    FolderMoves moves({temp_.Path(), cleared_});

    TempRootClearing clearing(WidePath(root_) + u"/", WidePath(cleared_) + u"/");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_)));
    clearing.Wait();
    EXPECT_FALSE(fs::exists(fs::symlink_status(cleared_)));
    ExpectOutsideUntouched();
    // The root went by a move, not by a deletion on the spot that held the start.
    EXPECT_TRUE(moves.MovedInto(root_, cleared_));
}

TEST_F(TempRootClearingTest, ARootThatCannotBeMovedIsDeletedOnTheSpot)
{
    FillLikeAScan(root_, outside_);
    MakeFile(cleared_);  // a file where the folder of cleared roots would go

    TempRootClearing clearing(WidePath(root_) + u"/", WidePath(cleared_) + u"/");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_)));
    clearing.Wait();
    EXPECT_TRUE(fs::is_regular_file(cleared_));
    ExpectOutsideUntouched();
}

TEST_F(TempRootClearingTest, ARootThatIsALinkIsLeftAsItIs)
{
    fs::create_directory_symlink(outside_, root_);

    TempRootClearing clearing(WidePath(root_) + u"/", WidePath(cleared_) + u"/");
    clearing.Wait();
    EXPECT_TRUE(fs::is_symlink(root_));
    ExpectOutsideUntouched();
}

TEST_F(TempRootClearingTest, WithoutARootNothingIsMade)
{
    {
        TempRootClearing clearing(WidePath(root_) + u"/", WidePath(cleared_) + u"/");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(cleared_)));
}

} // namespace
