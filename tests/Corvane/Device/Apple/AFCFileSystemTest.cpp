/*
 * Tests the AFC file system of a device attached through a fake device library, which serves a
 * folder below each test's temporary folder as the device's media. The fixture builds that library
 * from its script only when Afc() attaches the device. A test therefore writes its media files and
 * shapes the script first, calls Afc() once, and afterwards checks the library's call counts and
 * open handles. The tests cover directory listing and its filters, reading file information
 * dictionaries, processor faults during a read, chunked copies to local files, and the recursive
 * collection of media files.
 */
#include "Corvane/Device/Apple/AFCFileSystem.h"

#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/Platform/ProcessorFault.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/iTunesUtils.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/DeviceHandle.h"
#include "tests/Support/FakeAppleValues.h"
#include "tests/Support/FakeDeviceLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// Writes size bytes whose values depend on their position, creating any missing parent folders, so
// a chunk copied to the wrong offset shows up in a byte-for-byte comparison.
void WriteFile(const fs::path& path, std::size_t size)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i)
        out.put(static_cast<char>((i * 131 + i / 4096) & 0xFF));
}

// Sorts the paths so that comparisons do not depend on the order the listing returned.
std::vector<std::string> PathsOf(const std::vector<DEVICE_FILE_INFO>& items)
{
    std::vector<std::string> paths;
    for (const auto& item : items)
        paths.push_back(item.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Returns the first item with this name, or nullptr; the pointer stays valid only while items is
// not changed.
const DEVICE_FILE_INFO* Find(const std::vector<DEVICE_FILE_INFO>& items, const std::string& name)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
    return found == items.end() ? nullptr : &*found;
}

// A device attached over the fake library, whose AFC shows the folder media below the test's
// own temporary folder.
class AFCTest : public ::testing::Test {
protected:
    // The media folder must be set before Afc() builds the library from the script.
    AFCTest() { script.media = temp.Path() / "media"; }

    // Attaches the device; a test first shapes the media and the script.
    AFCFileSystem& Afc()
    {
        // The library is built from the script at this point, so the script must be shaped before;
        // a second call would replace the library and attach a new device.
        library.emplace(script);
        device = MakeDevice(values.Device());
        EXPECT_TRUE(device->Attach(nullptr));
        return device->GetFileSystem();
    }
    // Valid only once library holds a value, that is after Afc() or a direct emplace.
    const Fake::DeviceLibrary& Library() const { return *library; }
    fs::path Media(const std::string& relative) const { return script.media / relative; }
    std::u16string Local(const std::string& relative) const { return WidePath(temp.Path() / relative); }

    TempFolder temp;
    Fake::DeviceScript script;
    Fake::AppleValues values{Fake::DeviceValues{}};
    std::optional<Fake::DeviceLibrary> library;
    DeviceHandle device;
};

class ListingTest : public AFCTest {
protected:
    void SetUp() override
    {
        WriteFile(Media("DCIM/100APPLE/IMG_0001.JPG"), 10);
        WriteFile(Media("DCIM/a.jpg"), 5);
        // Each link is relative to its own folder: toDir points at the subfolder, toFile at a.jpg,
        // and broken at a name that does not exist.
        fs::create_directory_symlink("100APPLE", Media("DCIM/toDir"));
        fs::create_symlink("a.jpg", Media("DCIM/toFile"));
        fs::create_symlink("missing", Media("DCIM/broken"));
    }
};

TEST_F(ListingTest, ListsEveryEntryButDotsWithItsType)
{
    std::vector<DEVICE_FILE_INFO> items;
    ASSERT_TRUE(Afc().GetItemsOfDir("/DCIM/", LIST_ALL, items));

    // Neither "." nor ".." is listed, and each path is the folder given followed by the entry's
    // name.
    EXPECT_EQ(PathsOf(items), (std::vector<std::string>{"/DCIM/100APPLE", "/DCIM/a.jpg", "/DCIM/broken",
                                                        "/DCIM/toDir", "/DCIM/toFile"}));
    const auto expect = [&](const char* name, DEVICE_FILE_TYPE type, int isDirLink) {
        const DEVICE_FILE_INFO* item = Find(items, name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->type, type) << name;
        EXPECT_EQ(item->isDirLink, isDirLink) << name;
    };
    // A link to a folder reads as a folder with isDirLink set, while a link to a file, or to
    // nothing, stays a link.
    expect("100APPLE", DFT_DIRECTORY, 0);
    expect("a.jpg", DFT_REGULAR, 0);
    expect("toDir", DFT_DIRECTORY, 1);
    expect("toFile", DFT_SYMLINK, 0);
    expect("broken", DFT_SYMLINK, 0);
    EXPECT_EQ(Find(items, "a.jpg")->size, 5u);
    // Listing closes every handle it opened.
    EXPECT_EQ(Library().OpenHandles(), 0);
}

TEST_F(ListingTest, FiltersKeepFilesOrFoldersWithFolderLinks)
{
    std::vector<DEVICE_FILE_INFO> files;
    std::vector<DEVICE_FILE_INFO> dirs;
    // LIST_FILES_ONLY keeps regular files only, so neither the file link nor the broken link
    // appears; LIST_DIRS_ONLY keeps folders and links to folders.
    ASSERT_TRUE(Afc().GetItemsOfDir("/DCIM/", LIST_FILES_ONLY, files));
    // GetFileSystem is called directly because a second Afc() would build a new library and attach
    // the device again.
    ASSERT_TRUE(device->GetFileSystem().GetItemsOfDir("/DCIM/", LIST_DIRS_ONLY, dirs));
    EXPECT_EQ(PathsOf(files), (std::vector<std::string>{"/DCIM/a.jpg"}));
    EXPECT_EQ(PathsOf(dirs), (std::vector<std::string>{"/DCIM/100APPLE", "/DCIM/toDir"}));
}

TEST_F(ListingTest, UnreadableEntryIsLeftOutAndTheListAppendedTo)
{
    script.noInfo.insert("/DCIM/a.jpg");
    // Starts with one record to show that the call appends to the list rather than clearing it.
    std::vector<DEVICE_FILE_INFO> items(1);
    ASSERT_TRUE(Afc().GetItemsOfDir("/DCIM/", LIST_FILES_ONLY, items));
    EXPECT_EQ(items.size(), 1u);  // the record that was there; a.jpg is left out
}

TEST_F(ListingTest, FolderWithoutSlashGivesNoReadableEntries)
{
    std::vector<DEVICE_FILE_INFO> items;
    // Without the closing slash the listing still succeeds but yields no entries, so callers must
    // pass folders that end in '/'.
    EXPECT_TRUE(Afc().GetItemsOfDir("/DCIM", LIST_ALL, items));
    EXPECT_TRUE(items.empty());
}

TEST_F(ListingTest, MissingFolderIsFalseWithTheListUntouched)
{
    std::vector<DEVICE_FILE_INFO> items(2);
    // A folder that cannot be opened gives false and leaves the list as it was.
    EXPECT_FALSE(Afc().GetItemsOfDir("/Nothing/", LIST_ALL, items));
    EXPECT_EQ(items.size(), 2u);
}

// One information dictionary, given as key and text pairs, together with the size, birthtime and
// type GetFileInfo should derive from it.
struct InfoCase {
    const char* name;
    Fake::InfoPairs pairs;
    std::uint32_t size;
    std::uint32_t birthtime;
    DEVICE_FILE_TYPE type;
};

void PrintTo(const InfoCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileInfoTest : public AFCTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(FileInfoTest, ReadsNumbersAndType)
{
    script.info["/DCIM/x"] = GetParam().pairs;
    DEVICE_FILE_INFO info;
    ASSERT_TRUE(Afc().GetFileInfo("/DCIM/x", info));
    EXPECT_EQ(info.size, GetParam().size);
    EXPECT_EQ(info.birthtime, GetParam().birthtime);
    // Every case sets st_mtime to 7, and a case without st_birthtime expects 0.
    EXPECT_EQ(info.mtime, 7u);
    EXPECT_EQ(info.type, GetParam().type);
    EXPECT_EQ(info.path, "/DCIM/x");
    EXPECT_EQ(info.name, "x");
}

// Sizes above 4294967295, even beyond 64 bits, clamp to that value. Leading spaces are skipped and
// text after the digits is ignored, so "  12abc" gives 12. A negative birthtime gives 0, and of
// two st_size pairs the later wins. st_ifmt is matched with its case, so "s_ifreg" and a missing
// st_ifmt both give DFT_UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, FileInfoTest,
    ::testing::Values(
        InfoCase{"Plain", {{"st_size", "42"}, {"st_mtime", "7"}, {"st_birthtime", "3"}, {"st_ifmt", "S_IFREG"}},
                 42, 3, DFT_REGULAR},
        InfoCase{"Saturated", {{"st_size", "5000000000"}, {"st_mtime", "7"}, {"st_ifmt", "S_IFCHR"}},
                 4294967295u, 0, DFT_CHAR_DEVICE},
        InfoCase{"Largest", {{"st_size", "4294967295"}, {"st_mtime", "7"}, {"st_ifmt", "S_IFSOCK"}},
                 4294967295u, 0, DFT_SOCKET},
        InfoCase{"Huge", {{"st_size", "184467440737095516160000"}, {"st_mtime", "7"}}, 4294967295u, 0, DFT_UNKNOWN},
        InfoCase{"Lenient", {{"st_size", "  12abc"}, {"st_mtime", " 7"}, {"st_birthtime", "-5"}, {"st_ifmt", "S_IFMT"}},
                 12, 0, DFT_IFMT},
        InfoCase{"LaterKeyWins", {{"st_size", "1"}, {"st_size", "2"}, {"st_mtime", "7"}, {"st_ifmt", "s_ifreg"}},
                 2, 0, DFT_UNKNOWN}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AFCTest, UnreadableInformationStillNamesTheRecord)
{
    // Only the media root exists, so the file's information cannot be read.
    fs::create_directories(Media(""));
    DEVICE_FILE_INFO info;
    EXPECT_FALSE(Afc().GetFileInfo("/DCIM/gone.jpg", info));
    // Even when GetFileInfo fails, path and name are filled in from the path given.
    EXPECT_EQ(info.path, "/DCIM/gone.jpg");
    EXPECT_EQ(info.name, "gone.jpg");
}

TEST_F(AFCTest, DictionaryReadSaysWhetherItReachedTheEnd)
{
    script.info["/x"] = {{"st_size", "42"}, {"st_mtime", "7"}};
    // The second pass makes the library report an error where the dictionary ends, using a new
    // library built from the changed script.
    for (const bool libraryFails : {false, true}) {
        if (libraryFails)
            script.keyValueEndError = static_cast<AppleCode>(0xE8000001u);
        library.emplace(script);
        AFCKeyValueRef handle = nullptr;
        // Opens the handle through the library directly, with no attached device and no
        // connection.
        ASSERT_EQ(AppleApi.AFCFileInfoOpen(nullptr, "/x", &handle), 0);
        AFCInfoMap map;
        // AMDReadDictionary returns true only when it read to the end, and in both passes the
        // handle is closed once it returns.
        EXPECT_EQ(AMDReadDictionary(handle, map), !libraryFails);
        EXPECT_EQ(FindAFCInfoValue(map, "st_mtime"), "7");  // what was read before a failure stays
        EXPECT_EQ(Library().OpenHandles(), 0);
    }
}

TEST_F(AFCTest, InformationCutShortStillGivesWhatWasRead)
{
    // The dictionary has no st_ifmt, so the type stays DFT_UNKNOWN.
    script.info["/x"] = {{"st_size", "42"}};
    script.keyValueEndError = static_cast<AppleCode>(0xE8000001u);
    DEVICE_FILE_INFO info;
    // A dictionary cut short still counts as read: GetFileInfo returns true with the values that
    // came before the error.
    ASSERT_TRUE(Afc().GetFileInfo("/x", info));
    EXPECT_EQ(info.size, 42u);
    EXPECT_EQ(info.type, DFT_UNKNOWN);
    EXPECT_EQ(Library().OpenHandles(), 0);
}

// A processor fault code raised while the dictionary is read, paired with the text the log should
// name it by.
struct FaultCase {
    std::uint32_t code;
    const char* text;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << std::hex << c.code;
}

class FaultTest : public AFCTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, IsLoggedByKindAndPassedOnWithTheHandleClosed)
{
    WriteFile(Media("a.jpg"), 1);
    // Logging goes to a file in the temporary folder so the test can read back what the engine
    // wrote.
    const std::string logPath = (temp.Path() / "engine.log").string();
    ASSERT_TRUE(Log::Open(logPath.c_str(), "test"));
    // The fake raises this fault during the dictionary read, so GetFileInfo should log it and
    // throw ProcessorFault.
    script.keyValueFault = GetParam().code;

    DEVICE_FILE_INFO info;
    EXPECT_THROW(Afc().GetFileInfo("/a.jpg", info), ProcessorFault);
    Log::Close();

    // The handle is closed even though the read ended in a fault.
    EXPECT_EQ(Library().OpenHandles(), 0);
    const std::string log = ReadFileBytes(logPath);
    EXPECT_NE(log.find("(info): iTunesUtils.cpp("), std::string::npos) << log;
    // The logged line names the reading function before the fault's text and ends in "\r\n".
    EXPECT_NE(log.find(std::string("), AMDReadDictionary: ") + GetParam().text + "\r\n"), std::string::npos) << log;
}

// Two codes share the text "divide by zero". A code with no name of its own is logged as its
// signed 32-bit value: 0xC0000096 is 3221225622, and minus 2^32 that gives -1073741674.
INSTANTIATE_TEST_SUITE_P(Kinds, FaultTest,
                         ::testing::Values(FaultCase{0xC0000005u, "access violation"},
                                           FaultCase{0xC000008Eu, "divide by zero"},
                                           FaultCase{0xC0000094u, "divide by zero"},
                                           FaultCase{0xC00000FDu, "stack overflow"},
                                           FaultCase{0xC0000096u, "exception code = -1073741674"}));

struct CopyCase {
    const char* name;
    std::size_t size;
    std::size_t reads;  // chunks of 512 KiB, then the read that finds the end
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CopyTest : public AFCTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, CopiesTheWholeFileChunkByChunk)
{
    WriteFile(Media("DCIM/clip.mov"), GetParam().size);
    AFCFileSystem& afc = Afc();
    const std::u16string local = Local("out/sub/clip.mov");  // folders made on the way

    ASSERT_TRUE(afc.CopyToLocal(local, "/DCIM/clip.mov"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(local)));
    EXPECT_EQ(ReadFileBytes(fs::path(local)), ReadFileBytes(Media("DCIM/clip.mov")));
    // There is one read per started chunk, plus the read that finds the end.
    EXPECT_EQ(Library().CountOf("AFCFileRefRead"), GetParam().reads);
    EXPECT_EQ(Library().OpenHandles(), 0);
}

// Empty needs only the read that finds the end. 524288 bytes fill one chunk and one more read
// finds the end, giving 2. 2 × 524288 + 17 takes two full chunks, one chunk of 17 bytes and the
// end read, giving 4.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyTest,
                         ::testing::Values(CopyCase{"Empty", 0, 1}, CopyCase{"ExactlyOneChunk", 524288, 2},
                                           CopyCase{"SeveralChunks", 524288 * 2 + 17, 4}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AFCTest, VanishedDeviceFileLeavesNoLocalFile)
{
    WriteFile(Media("DCIM/a.jpg"), 100);
    AFCFileSystem& afc = Afc();
    // Removing the file after attaching makes the copy reach the device and find the file gone.
    fs::remove(Media("DCIM/a.jpg"));
    const std::u16string local = Local("out/a.jpg");
    // The device file is opened before any local folder is made, so this failure leaves nothing
    // behind.
    EXPECT_FALSE(afc.CopyToLocal(local, "/DCIM/a.jpg"));
    EXPECT_FALSE(fs::exists(temp.Path() / "out"));  // not even the folder it would have gone to
    EXPECT_EQ(Library().OpenHandles(), 0);
}

TEST_F(AFCTest, DeviceGoneInTheMiddleLeavesNoPartialFile)
{
    WriteFile(Media("DCIM/big.mov"), 524288 * 3);
    // Reads past the first 524288 bytes fail, so the first read returns a whole chunk and the
    // second read fails.
    script.failReadsAfter = 524288;
    const std::u16string local = Local("big.mov");
    EXPECT_FALSE(Afc().CopyToLocal(local, "/DCIM/big.mov"));
    // The part already written is removed when a read fails.
    EXPECT_FALSE(fs::exists(fs::path(local)));
    EXPECT_EQ(Library().CountOf("AFCFileRefRead"), 2u);  // the failing read ends the loop
    EXPECT_EQ(Library().OpenHandles(), 0);
}

TEST_F(AFCTest, RelativeLocalPathsAreRefusedBeforeTheDeviceIsAsked)
{
    WriteFile(Media("a.jpg"), 3);
    AFCFileSystem& afc = Afc();
    // Paths with no root, a drive but no root, a root but no drive, and share paths are each
    // refused.
    for (const std::u16string local : {u"out/a.jpg", u"a.jpg", u"C:a.jpg", u"\\out\\a.jpg", u"\\\\server\\share\\a.jpg"})
        EXPECT_FALSE(afc.CopyToLocal(local, "/a.jpg"));
    // The device is never asked to open the file, so the refusal comes before any device call.
    EXPECT_EQ(Library().CountOf("AFCFileRefOpen"), 0u);
}

class CollectTest : public AFCTest {};

TEST_F(CollectTest, KeepsMediaFilesBelowTheFolder)
{
    WriteFile(Media("DCIM/100APPLE/IMG_0001.JPG"), 1);
    WriteFile(Media("DCIM/100APPLE/IMG_0002.MOV"), 1);
    WriteFile(Media("DCIM/100APPLE/IMG_0001.HEIC"), 1);
    WriteFile(Media("DCIM/100APPLE/photo.tif"), 1);
    WriteFile(Media("DCIM/100APPLE/.MISC/Info.jpg"), 1);
    WriteFile(Media("DCIM/.thmb/t.jpg"), 1);
    WriteFile(Media("DCIM/101APPLE/deep/IMG_0003.png"), 1);
    std::vector<DEVICE_FILE_INFO> items;
    // Of these files, the .JPG, .MOV and .png ones are kept at any depth. Files ending in .HEIC or
    // .tif are left out, as is anything below a folder whose name starts with a dot.
    ASSERT_TRUE(Afc().CollectMediaFiles("/DCIM/", items));
    EXPECT_EQ(PathsOf(items), (std::vector<std::string>{"/DCIM/100APPLE/IMG_0001.JPG", "/DCIM/100APPLE/IMG_0002.MOV",
                                                        "/DCIM/101APPLE/deep/IMG_0003.png"}));
    EXPECT_EQ(Library().OpenHandles(), 0);
}

TEST_F(CollectTest, FollowsALinkToAFolder)
{
    WriteFile(Media("Other/IMG_0005.JPG"), 1);
    fs::create_directories(Media("DCIM"));
    // The link leads out of DCIM into a sibling folder, and the file found there is reported under
    // the link's own path.
    fs::create_directory_symlink("../Other", Media("DCIM/linked"));
    std::vector<DEVICE_FILE_INFO> items;
    ASSERT_TRUE(Afc().CollectMediaFiles("/DCIM/", items));
    EXPECT_EQ(PathsOf(items), (std::vector<std::string>{"/DCIM/linked/IMG_0005.JPG"}));
}

TEST_F(CollectTest, LinksBackIntoParentFoldersEnd)
{
    WriteFile(Media("DCIM/100APPLE/IMG_0001.JPG"), 1);
    // Links to the parent folder and to the folder itself could send a walk around forever; the
    // test asks only that the walk returns with results after fewer than 100 folder openings.
    fs::create_directory_symlink("..", Media("DCIM/100APPLE/up"));
    fs::create_directory_symlink(".", Media("DCIM/self"));
    std::vector<DEVICE_FILE_INFO> items;
    ASSERT_TRUE(Afc().CollectMediaFiles("/DCIM/", items));
    EXPECT_FALSE(items.empty());
    EXPECT_LT(Library().CountOf("AFCDirectoryOpen"), 100u);
}

TEST_F(CollectTest, UnlistableSubFolderEndsTheWalkWithFalse)
{
    WriteFile(Media("DCIM/100APPLE/IMG_0001.JPG"), 1);
    WriteFile(Media("DCIM/101APPLE/IMG_0002.JPG"), 1);
    // With every subfolder unlistable, the whole walk returns false even though the top folder was
    // listed.
    script.noDirectory.insert("/DCIM/100APPLE/");
    script.noDirectory.insert("/DCIM/101APPLE/");
    std::vector<DEVICE_FILE_INFO> items;
    EXPECT_FALSE(Afc().CollectMediaFiles("/DCIM/", items));
}

} // namespace
} // namespace Corvane
