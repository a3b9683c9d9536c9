/*
 * Exercises the local folder helpers on real folders under a temporary root. GetExeDir is compared
 * with the running executable's folder. CreateDirs must make only the folder part of a path.
 * DeleteDirTree must empty and remove a tree, must refuse relative paths, and must never delete
 * through links. ListFiles must append the files found in a folder. Each test builds files, links
 * and permissions with std::filesystem, calls a helper, then checks what is left. CurrentFolder
 * switches the process's current folder for the tests on relative paths.
 */
#include "Corvane/Common/LocalFolders.h"

#include "Corvane/Common/TextConvert.h"
#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Corvane;

// The temporary stream writes the text and closes at the end of the statement, so the file is
// complete before the next line runs.
void MakeFile(const fs::path& path, const char* text = "x")
{
    std::ofstream(path) << text;
}

// Runs the test body with the temporary folder as the current folder.
class CurrentFolder {
public:
    // previous_ is captured before the switch so the destructor can go back. The current folder is
    // process-wide, so nothing else may rely on it while an object of this class is alive.
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(previous_); }
    // Copies are deleted, because a copy would restore the old folder a second time, possibly
    // after another change.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

TEST(LocalFolders, GetExeDir)
{
    const std::u16string dir = GetExeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), u'/');
    EXPECT_EQ(dir.find(u'\\'), std::u16string::npos);
    // The expected value is the canonical folder of /proc/self/exe, with links resolved, plus one
    // trailing slash.
    EXPECT_EQ(dir, WidePath(fs::canonical("/proc/self/exe").parent_path()) + u"/");
}

TEST(LocalFolders, CreateDirs)
{
    TempFolder temp;
    const fs::path t = temp.Path();
    // Each case names a path, the expected result, a folder that must exist afterwards, and a file
    // path that must not exist. The part after the last separator is treated as a file and is
    // never created unless the path ends in a separator; backslashes and doubled slashes count as
    // separators.
    struct Case {
        std::u16string path;
        bool result;
        fs::path madeFolder;
        fs::path notMade;
    } const cases[] = {
        {WidePath(t / "a/b/file.txt"), true, t / "a/b", t / "a/b/file.txt"},
        {WidePath(t / "c/d/"), true, t / "c/d", {}},
        {WidePath(t) + u"\\e\\f\\g.txt", true, t / "e/f", t / "e/f/g.txt"},
        {WidePath(t) + u"//h//i//", true, t / "h/i", {}},
        {WidePath(t / "a/b/"), true, t / "a/b", {}}, // all folders exist already
    };
    // Cases run in order, so the last one finds a/b already made by the first and must still
    // return true.
    for (const auto& c : cases) {
        EXPECT_EQ(CreateDirs(c.path), c.result) << WideToUtf8(c.path);
        EXPECT_TRUE(fs::is_directory(c.madeFolder)) << c.madeFolder;
        if (!c.notMade.empty()) {
            EXPECT_FALSE(fs::exists(c.notMade)) << c.notMade;
        }
    }
}

TEST(LocalFolders, CreateDirsStopsAtAFileInThePath)
{
    TempFolder temp;
    MakeFile(temp.Path() / "plain");
    // A regular file in the middle of the path makes the call fail, and the file must not be
    // replaced by a folder.
    EXPECT_FALSE(CreateDirs(WidePath(temp.Path() / "plain/sub/x.txt")));
    EXPECT_TRUE(fs::is_regular_file(temp.Path() / "plain"));
}

TEST(LocalFolders, CreateDirsRelativeToTheCurrentFolder)
{
    TempFolder temp;
    const CurrentFolder inside(temp.Path());
    EXPECT_TRUE(CreateDirs(u"rel/x/y.txt"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "rel/x"));
    // A bare name has no folder part, so there is nothing to make; the result is still true and no
    // file appears.
    EXPECT_TRUE(CreateDirs(u"only-a-name.txt"));
    EXPECT_FALSE(fs::exists(temp.Path() / "only-a-name.txt"));
}

TEST(LocalFolders, DeleteDirTreeMissingAndEmpty)
{
    TempFolder temp;
    // A folder that does not exist counts as already deleted.
    EXPECT_TRUE(DeleteDirTree(WidePath(temp.Path() / "missing"), true));
    fs::create_directory(temp.Path() / "empty");
    EXPECT_TRUE(DeleteDirTree(WidePath(temp.Path() / "empty"), false));
    EXPECT_FALSE(fs::exists(temp.Path() / "empty"));
    fs::create_directory(temp.Path() / "slashed");
    // Surrounding blanks are trimmed and backslashes are read as separators, even with a blank
    // after the last one.
    EXPECT_TRUE(DeleteDirTree(u"  " + WidePath(temp.Path()) + u"\\slashed\\ ", false));
    EXPECT_FALSE(fs::exists(temp.Path() / "slashed"));
}

TEST(LocalFolders, DeleteDirTreeWithoutRecursionKeepsSubfolders)
{
    TempFolder temp;
    const fs::path root = temp.Path() / "root";
    fs::create_directories(root / "sub");
    MakeFile(root / "one");
    MakeFile(root / "sub/two");
    // Without recursion the top-level files go but the subfolder stays, so the root cannot be
    // removed and the result is false.
    EXPECT_FALSE(DeleteDirTree(WidePath(root), false));
    EXPECT_FALSE(fs::exists(root / "one"));
    EXPECT_TRUE(fs::exists(root / "sub/two"));
}

TEST(LocalFolders, DeleteDirTreeRemovesReadOnlyEntries)
{
    TempFolder temp;
    const fs::path root = temp.Path() / "root";
    fs::create_directories(root / "sub/deeper");
    MakeFile(root / "locked");
    MakeFile(root / "sub/deeper/file");
    // One file is left read-only, and two nested folders lose their write permission. A true
    // result shows the helper still gets every entry out.
    fs::permissions(root / "locked", fs::perms::owner_read);
    fs::permissions(root / "sub/deeper", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(root / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(DeleteDirTree(WidePath(root) + u"/", true));
    EXPECT_FALSE(fs::exists(root));
}

TEST(LocalFolders, DeleteDirTreeKeepsFoldersWithDotEntries)
{
    TempFolder temp;
    const fs::path root = temp.Path() / "root";
    fs::create_directories(root);
    MakeFile(root / ".keep");
    MakeFile(root / "other");
    // Entries whose names start with a dot are left in place, so the folder cannot be removed and
    // the result is false, yet the other file still goes.
    EXPECT_FALSE(DeleteDirTree(WidePath(root), true));
    EXPECT_TRUE(fs::exists(root / ".keep"));
    EXPECT_FALSE(fs::exists(root / "other"));
}

TEST(LocalFolders, DeleteDirTreeNeverFollowsSymbolicLinks)
{
    TempFolder temp;
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(outside / "inner");
    MakeFile(outside / "precious");
    MakeFile(outside / "inner/precious");
    const fs::path root = temp.Path() / "root";
    fs::create_directories(root / "sub");
    // Links to a folder (at the top and nested), a link to a file and a dangling link: each must
    // be removed as a link, never listed through.
    fs::create_directory_symlink(outside, root / "folder-link");
    fs::create_directory_symlink(outside, root / "sub/folder-link");
    fs::create_symlink(outside / "precious", root / "file-link");
    fs::create_symlink(temp.Path() / "nowhere", root / "dangling-link");

    EXPECT_TRUE(DeleteDirTree(WidePath(root), true));
    // symlink_status is used so that a leftover dangling link would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
    EXPECT_TRUE(fs::exists(outside / "precious"));
    EXPECT_TRUE(fs::exists(outside / "inner/precious"));

    // A link given as the folder itself is not listed through.
    fs::create_directory_symlink(outside, temp.Path() / "top-link");
    // The call returns true, and nothing under the link's target may go.
    EXPECT_TRUE(DeleteDirTree(WidePath(temp.Path() / "top-link"), true));
    EXPECT_TRUE(fs::exists(outside / "precious"));
    EXPECT_TRUE(fs::exists(outside / "inner/precious"));
}

TEST(LocalFolders, DeleteDirTreeStopsBeforeItsNextEntryOnceAskedTo)
{
    TempFolder temp;
    const fs::path root = temp.Path() / "root";
    fs::create_directories(root / "sub");
    MakeFile(root / "one");
    MakeFile(root / "sub/two");
    const std::atomic<bool> stop{true};
    // The flag is already set, so the walk stops before its first entry: nothing is deleted and
    // the result is false.
    EXPECT_FALSE(DeleteDirTree(WidePath(root), true, &stop));
    EXPECT_TRUE(fs::exists(root / "one"));
    EXPECT_TRUE(fs::exists(root / "sub/two"));

    const std::atomic<bool> goOn{false};
    // A flag that stays clear lets the whole tree go.
    EXPECT_TRUE(DeleteDirTree(WidePath(root), true, &goOn));
    EXPECT_FALSE(fs::exists(root));
}

// Folders several levels deep, with files, read-only files, and links to files and folders out
// of the tree: the tree goes whole, and nothing the links point at.
TEST(LocalFolders, DeleteDirTreeClearsANestedTreeWithoutLeavingIt)
{
    TempFolder temp;
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(outside / "inner");
    MakeFile(outside / "inner/precious");
    const fs::path root = temp.Path() / "root";
    fs::path folder = root;
    // Six nested levels, each with five files, a read-only 0.jpg, a link to the outside folder and
    // a link to a file out there.
    for (int depth = 0; depth < 6; ++depth) {
        folder /= "level" + std::to_string(depth);
        fs::create_directories(folder);
        for (int i = 0; i < 5; ++i) {
            MakeFile(folder / (std::to_string(i) + ".jpg"));
        }
        fs::permissions(folder / "0.jpg", fs::perms::owner_read);
        fs::create_directory_symlink(outside, folder / "out");
        fs::create_symlink(outside / "inner/precious", folder / "precious-link");
    }
    // The deepest folder is left without write permission, so its entries can only go if the
    // helper gets past that.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(DeleteDirTree(WidePath(root), true));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
    EXPECT_TRUE(fs::exists(outside / "inner/precious"));
}

TEST(LocalFolders, DeleteDirTreeRefusesEmptyAndRelativePaths)
{
    TempFolder temp;
    const CurrentFolder inside(temp.Path());
    fs::create_directory("victim");
    MakeFile("victim/file");
    // Empty, blank-only and relative paths are all refused, even though "victim" resolves from the
    // current folder, and the file inside survives.
    EXPECT_FALSE(DeleteDirTree(u"", true));
    EXPECT_FALSE(DeleteDirTree(u" \t", true));
    EXPECT_FALSE(DeleteDirTree(u"victim", true));
    EXPECT_FALSE(DeleteDirTree(u"./victim/", true));
    EXPECT_TRUE(fs::exists(temp.Path() / "victim/file"));
}

TEST(LocalFolders, ListFiles)
{
    TempFolder temp;
    fs::create_directory(temp.Path() / "sub");
    MakeFile(temp.Path() / "one.jpg");
    MakeFile(temp.Path() / ".hidden");
    const std::u16string folder = WidePath(temp.Path()) + u"/";

    // ListFiles appends, so the entry already present stays first and untouched.
    std::vector<std::u16string> files{u"kept"};
    ListFiles(folder, files);
    // Only files are listed, hidden ones included, each as the folder text plus its name;
    // subfolders are left out. Their order is not fixed, hence the sort.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], u"kept");
    std::sort(files.begin() + 1, files.end());
    EXPECT_EQ(files[1], folder + u".hidden");
    EXPECT_EQ(files[2], folder + u"one.jpg");

    // A missing folder adds nothing and leaves the vector as it was.
    ListFiles(folder + u"missing/", files);
    EXPECT_EQ(files.size(), 3u);
}

} // namespace
