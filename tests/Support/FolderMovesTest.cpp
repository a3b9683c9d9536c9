// The recorder of moves that tests read to tell a move from a deletion: it finds where an entry
// went, and when the kernel's queue overflowed it says so where the moves are read, rather than
// reporting a move as missing. A folder it could not watch is reported as that, not as an overflow.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/Support/FolderMoves.h"
#include "tests/Support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The events the kernel queues for one watch before it drops the rest.
long QueuedEventsBound()
{
    long bound = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> bound;
    return bound;
}

} // namespace

TEST(FolderMovesTest, AMoveIsFoundWhereItWent)
{
    const TempFolder scratch;
    const fs::path from = scratch.Path() / "from";
    const fs::path to = scratch.Path() / "to";
    fs::create_directories(from / "entry");
    fs::create_directories(to);
    FolderMoves moves({from, to});
    fs::rename(from / "entry", to / "moved");
    EXPECT_TRUE(moves.MovedInto(from / "entry", to));
    const testing::AssertionResult elsewhere = moves.MovedInto(from / "entry", from);
    EXPECT_FALSE(elsewhere);
    EXPECT_NE(std::string(elsewhere.message()).find("was moved to"), std::string::npos) << elsewhere.message();
}

TEST(FolderMovesTest, AnOverflowOfTheKernelsQueueIsReportedWhereTheMovesAreRead)
{
    const long bound = QueuedEventsBound();
    ASSERT_GT(bound, 0);
    if (bound > (1L << 20)) {
        GTEST_SKIP() << "the kernel queues " << bound << " events, too many to overflow quickly";
    }
    const TempFolder scratch;
    const fs::path folder = scratch.Path() / "folder";
    fs::create_directories(folder / "a");
    FolderMoves moves({folder});
    // Without a watch the kernel queues nothing, so no overflow could be seen.
    ASSERT_TRUE(moves.Watching());
    fs::rename(folder / "a", folder / "b");
    // Each rename queues two events; these fill the queue past its bound.
    for (long i = 0; i <= bound / 2; ++i) {
        fs::rename(folder / "b", folder / "c");
        fs::rename(folder / "c", folder / "b");
    }
    const testing::AssertionResult moved = moves.MovedInto(folder / "a", folder);
    EXPECT_FALSE(moved);
    EXPECT_NE(std::string(moved.message()).find("overflowed"), std::string::npos) << moved.message();
}

TEST(FolderMovesTest, AFolderThatCannotBeWatchedIsReportedApartFromAnOverflow)
{
    const TempFolder scratch;
    const fs::path missing = scratch.Path() / "missing";
    FolderMoves moves({scratch.Path(), missing});
    EXPECT_FALSE(moves.Watching());
    const testing::AssertionResult moved = moves.MovedInto(missing / "a", scratch.Path());
    EXPECT_FALSE(moved);
    const std::string message = moved.message();
    EXPECT_NE(message.find("could not be watched"), std::string::npos) << message;
    EXPECT_NE(message.find(missing.string()), std::string::npos) << message;
    EXPECT_EQ(message.find("overflowed"), std::string::npos) << message;
}
