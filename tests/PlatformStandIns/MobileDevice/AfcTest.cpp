#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "Corvane/Common/Platform/ProcessorFault.h"
#include "tests/PlatformStandIns/MobileDevice/DeviceTestFixture.h"

namespace fs = std::filesystem;

namespace {

// This is larger than one 524288-byte read, so reading the photo takes two non-empty chunks.
constexpr size_t kPhotoSize = 700000;
constexpr time_t kPhotoTime = 1500000000;
// This is the result the unplug test expects from a call once the device's folder is deleted.
constexpr uint32_t kDeviceGone = 0xE8000003;

// A device whose Media holds DCIM/100APPLE/IMG_0001.JPG, a link to that folder, a link to that
// file and a link that leads out of Media, attached in the engine's order.
class AfcTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceFolderBuilder builder(install, "phone");
        builder.Set("UDID", plist_new_string("udid-afc"));
        // results and unplugAt must already hold their values here; subclasses set them before
        // calling this SetUp.
        for (const auto& [call, code] : results)
            builder.Result(call, code);
        if (!unplugAt.empty())
            builder.Set("UnplugAt", plist_new_string(unplugAt.c_str()));
        const fs::path album = builder.Media() / "DCIM" / "100APPLE";
        fs::create_directories(album);
        // The bytes repeat over 251 values (byte 1 is 7), so a shifted offset or a lost chunk
        // changes the content compared later.
        for (size_t i = 0; i < kPhotoSize; ++i)
            photo.push_back(static_cast<char>(i * 7 % 251));
        std::ofstream(album / "IMG_0001.JPG", std::ios::binary).write(photo.data(), static_cast<std::streamsize>(photo.size()));
        // Both the access and the modification time become kPhotoTime, which st_mtime must then
        // report.
        const timespec times[2] = {{kPhotoTime, 0}, {kPhotoTime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (album / "IMG_0001.JPG").c_str(), times, 0), 0);
        // The link targets are relative: Linked and photo-link.jpg resolve inside Media, while
        // Escape points to Media's parent, which holds Media and device.plist.
        fs::create_directory_symlink("DCIM/100APPLE", builder.Media() / "Linked");
        fs::create_symlink("DCIM/100APPLE/IMG_0001.JPG", builder.Media() / "photo-link.jpg");
        fs::create_directory_symlink("..", builder.Media() / "Escape");
        const AMDeviceRef device = PlugIn(builder);
        const Attach attach = RunAttach(device);
        // An empty failedStep means every attach step succeeded.
        ASSERT_EQ(attach.failedStep, "");
        afc = attach.afc;
    }

    std::optional<std::set<std::string>> List(const char* path) const
    {
        AFCDirectoryRef directory = nullptr;
        // A failed open gives nullopt, so an empty set would still mean the folder opened.
        if (api.AFCDirectoryOpen(afc, path, &directory) != 0)
            return std::nullopt;
        std::set<std::string> names;
        char* name = nullptr;
        // Reading ends on an error or on a null name.
        while (api.AFCDirectoryRead(afc, directory, &name) == 0 && name != nullptr)
            names.insert(name);
        EXPECT_EQ(api.AFCDirectoryClose(afc, directory), 0u);
        return names;
    }

    std::optional<std::map<std::string, std::string>> Info(const char* path) const
    {
        AFCKeyValueRef info = nullptr;
        if (api.AFCFileInfoOpen(afc, path, &info) != 0)
            return std::nullopt;
        std::map<std::string, std::string> pairs;
        char* key = nullptr;
        char* value = nullptr;
        while (api.AFCKeyValueRead(info, &key, &value) == 0 && key != nullptr && value != nullptr)
            pairs[key] = value;
        EXPECT_EQ(api.AFCKeyValueClose(info), 0u);
        return pairs;
    }

    // Maps a call name to a result code, handed to the builder as Result entries.
    std::map<std::string, uint32_t> results;
    std::string unplugAt;
    std::vector<char> photo;
    AFCConnectionRef afc = nullptr;
};

using Names = std::set<std::string>;

TEST_F(AfcTest, ListsFoldersWithTheirDotEntriesAndOpensLinksToFolders)
{
    // Listings include "." and "..", and links appear under their own names.
    EXPECT_EQ(List("/"), (Names{".", "..", "DCIM", "Linked", "photo-link.jpg", "Escape"}));
    EXPECT_EQ(List("/DCIM/100APPLE/"), (Names{".", "..", "IMG_0001.JPG"}));
    // Doubled slashes, "./" and a missing leading slash all lead to the same folder.
    EXPECT_EQ(List("DCIM//./100APPLE"), (Names{".", "..", "IMG_0001.JPG"}));
    EXPECT_EQ(List("/Linked"), (Names{".", "..", "IMG_0001.JPG"}));
    // Files, links to files and missing paths cannot be opened as directories.
    EXPECT_EQ(List("/DCIM/100APPLE/IMG_0001.JPG"), std::nullopt);
    EXPECT_EQ(List("/photo-link.jpg"), std::nullopt);
    EXPECT_EQ(List("/Missing"), std::nullopt);
}

TEST_F(AfcTest, FileInformationDescribesFilesFoldersAndLinksThemselves)
{
    const auto file = Info("/DCIM/100APPLE/IMG_0001.JPG");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->at("st_ifmt"), "S_IFREG");
    EXPECT_EQ(file->at("st_size"), std::to_string(kPhotoSize));
    EXPECT_EQ(file->at("st_mtime"), std::to_string(kPhotoTime));
    EXPECT_EQ(file->at("st_nlink"), "1");
    // The birth time is when the test made the file where the file system records it, else the
    // modification time: in seconds either way.
    const auto birth = std::stoll(file->at("st_birthtime"));
    EXPECT_TRUE(birth == kPhotoTime || std::abs(birth - time(nullptr)) < 600) << birth;

    // Information describes a link itself, not its target, so all three links report S_IFLNK.
    const std::pair<const char*, const char*> types[] = {
        {"/", "S_IFDIR"}, {"/DCIM", "S_IFDIR"}, {"/Linked", "S_IFLNK"}, {"/photo-link.jpg", "S_IFLNK"},
        {"/Escape", "S_IFLNK"}};
    for (const auto& [path, type] : types) {
        const auto info = Info(path);
        ASSERT_TRUE(info) << path;
        EXPECT_EQ(info->at("st_ifmt"), type) << path;
    }
    EXPECT_EQ(Info("/Missing"), std::nullopt);
}

TEST_F(AfcTest, ReadsAFileToItsEndAlsoThroughALink)
{
    for (const char* path : {"/DCIM/100APPLE/IMG_0001.JPG", "/photo-link.jpg"}) {
        AFCFileRef file = nullptr;
        ASSERT_EQ(api.AFCFileRefOpen(afc, path, kAFCFileModeRead, &file), 0u) << path;
        std::vector<char> content;
        std::vector<uint64_t> counts;
        std::vector<char> buffer(524288);
        uint64_t count = 0;
        // Each read asks for up to the buffer size: 700000 bytes arrive as 524288, then 175712,
        // then a 0 that marks the end.
        do {
            count = buffer.size();
            ASSERT_EQ(api.AFCFileRefRead(afc, file, buffer.data(), &count), 0u);
            counts.push_back(count);
            content.insert(content.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(count));
        } while (count > 0);
        EXPECT_EQ(counts, (std::vector<uint64_t>{524288, kPhotoSize - 524288, 0})) << path;
        EXPECT_EQ(content, photo) << path;
        EXPECT_EQ(api.AFCFileRefClose(afc, file), 0u);
    }

    AFCFileRef file = nullptr;
    // A folder cannot be opened for reading, and neither can the file with mode 2.
    EXPECT_NE(api.AFCFileRefOpen(afc, "/DCIM", kAFCFileModeRead, &file), 0u);
    EXPECT_NE(api.AFCFileRefOpen(afc, "/DCIM/100APPLE/IMG_0001.JPG", 2, &file), 0u);
    // Closing the handle left by the failed opens must fail too.
    EXPECT_NE(api.AFCFileRefClose(afc, file), 0u);
}

TEST_F(AfcTest, NoPathLeadsOutOfTheMediaFolder)
{
    // Each path climbs above Media with ".." or goes through Escape, and info, directory open and
    // file open must all fail for it.
    for (const char* path : {"/../device.plist", "../device.plist", "/DCIM/../../device.plist", "/Escape/device.plist",
                             "/Escape/Media/../device.plist"}) {
        AFCDirectoryRef directory = nullptr;
        AFCFileRef file = nullptr;
        EXPECT_EQ(Info(path), std::nullopt) << path;
        EXPECT_NE(api.AFCDirectoryOpen(afc, path, &directory), 0u) << path;
        EXPECT_NE(api.AFCFileRefOpen(afc, path, kAFCFileModeRead, &file), 0u) << path;
    }
    EXPECT_EQ(List("/Escape"), std::nullopt);
    // Inside, ".." is only a step back, and a link that leads back into the media folder may be followed.
    EXPECT_EQ(List("/DCIM/100APPLE/../../Linked"), (Names{".", "..", "IMG_0001.JPG"}));
    EXPECT_EQ(List("/Escape/Media/Linked"), (Names{".", "..", "IMG_0001.JPG"}));
}

// The same device, but with a results entry that makes AFCKeyValueRead raise a ProcessorFault
// carrying that code.
class AfcFaultTest : public AfcTest {
protected:
    void SetUp() override
    {
        results["AFCKeyValueRead"] = 0xC0000005;
        AfcTest::SetUp();
    }
};

TEST_F(AfcFaultTest, AResultsEntryForKeyValueReadRaisesAProcessorFault)
{
    AFCKeyValueRef info = nullptr;
    ASSERT_EQ(api.AFCFileInfoOpen(afc, "/DCIM", &info), 0u);
    char* key = nullptr;
    char* value = nullptr;
    try {
        api.AFCKeyValueRead(info, &key, &value);
        // This is reached only if the call returned instead of throwing.
        ADD_FAILURE() << "no fault raised";
    } catch (const Corvane::ProcessorFault& fault) {
        EXPECT_EQ(fault.Code(), 0xC0000005u);
    }
    // The key-value handle still closes normally after the fault.
    EXPECT_EQ(api.AFCKeyValueClose(info), 0u);
}

class AfcUnplugTest : public AfcTest {
protected:
    void SetUp() override
    {
        unplugAt = "/DCIM/100APPLE";
        AfcTest::SetUp();
    }
};

// Opening the path that "UnplugAt" names, with or without a trailing "/", deletes the device's
// folder first: that open and every call after it fail as on a gone device, and the device is
// announced as removed. Other paths, those below it too, open as usual before.
TEST_F(AfcUnplugTest, OpeningTheNamedPathUnplugsTheDevice)
{
    EXPECT_EQ(List("/DCIM/"), (Names{".", "..", "100APPLE"}));
    EXPECT_TRUE(Info("/DCIM/100APPLE/IMG_0001.JPG"));
    // The current count is the index of the next event, so WaitFor(seen) waits for the removal.
    const size_t seen = recorder.Count();

    AFCDirectoryRef directory = nullptr;
    // With a trailing slash the path still matches UnplugAt, and this open itself already fails.
    EXPECT_EQ(api.AFCDirectoryOpen(afc, "/DCIM/100APPLE/", &directory), kDeviceGone);
    EXPECT_FALSE(fs::exists(install.DevicesFolder() / "phone"));
    EXPECT_EQ(Info("/DCIM"), std::nullopt);
    ASSERT_EQ(api.StandInLookAtDevicesNow(), 0u);
    const auto removal = recorder.WaitFor(seen);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->message, kAMDeviceRemoved);
}

}  // namespace
