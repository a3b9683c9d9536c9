/*
 * Tests BackupWriter, which copies a simulated device folder into a folder named by the device's
 * UDID below a backup root. SetUp builds the device folder from DeviceFiles with one fixed
 * modification time, plus a book and two links that must be left out; each test calls Write with a
 * product version and reads the result back. Version 14.4 must give a Manifest.db table with
 * copies in subfolders named by their ID, and 9.x versions a Manifest.mbdb, read by MbdbParser,
 * with a flat folder. Further tests cover a failure part-way, replacement of an earlier backup,
 * rejected requests and major-version parsing.
 */
#include "PlatformStandIns/BackupWriter/BackupWriter.h"

#include "Corvane/Common/Sha1.h"

#include "tests/Support/FileContents.h"
#include "tests/Support/TestFiles.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using StandIn::StringItem;
using StandIn::BackupRequest;
using StandIn::BackupWriter;
using StandIn::BackupWriteStatus;

constexpr const char* kUdid = "00112233445566778899aabbccddeeff00112233";
// SetUp gives every device file this modification time, and the mbdb test expects it back as
// lastModified and birth.
constexpr std::uint32_t kFileTime = 1614592800;  // 2021-03-01 10:00:00 UTC

struct DeviceFile {
    std::string domain;
    std::string relativePath;
    std::string content;

    // Camera roll files lie directly in the device folder, as their relative path starts with
    // Media; other domains' files lie below Domains/<domain>, e.g.
    // Domains/HomeDomain/Library/Preferences/com.example.plist.
    fs::path Source() const
    {
        return domain == "CameraRollDomain" ? fs::path(relativePath) : fs::path("Domains") / domain / relativePath;
    }
};

const std::vector<DeviceFile>& DeviceFiles()
{
    // IMG_0003.JPG is empty, so zero-size files are covered; the thumbnail lies in a folder whose
    // name ends in .JPG.
    static const std::vector<DeviceFile> files = {
        {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "\xFF\xD8\xFF\xE0 picture"},
        // Larger than one copy block, so progress moves while a single file is copied.
        {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV", std::string(200000, 'v')},
        {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0003.JPG", ""},
        {"CameraRollDomain", "Media/PhotoData/Photos.sqlite", "library"},
        {"CameraRollDomain", "Media/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG/5005.JPG", "thumbnail"},
        {"HomeDomain", "Library/Preferences/com.example.plist", "preferences"},
    };
    return files;
}

const std::vector<std::pair<std::string, std::string>>& DeviceFolders()
{
    // Each folder between a file and its domain, Media excluded; the tests expect every one as a
    // folder row and count them in the totals, 6 files plus 10 folders.
    static const std::vector<std::pair<std::string, std::string>> folders = {
        {"CameraRollDomain", "Media/DCIM"},
        {"CameraRollDomain", "Media/DCIM/100APPLE"},
        {"CameraRollDomain", "Media/PhotoData"},
        {"CameraRollDomain", "Media/PhotoData/Thumbnails"},
        {"CameraRollDomain", "Media/PhotoData/Thumbnails/V2"},
        {"CameraRollDomain", "Media/PhotoData/Thumbnails/V2/DCIM"},
        {"CameraRollDomain", "Media/PhotoData/Thumbnails/V2/DCIM/100APPLE"},
        {"CameraRollDomain", "Media/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG"},
        {"HomeDomain", "Library"},
        {"HomeDomain", "Library/Preferences"},
    };
    return folders;
}

std::string DevicePlist(const std::string& udid)
{
    // Device name and serial number sit in a dictionary under an empty key inside Values; the 14.4
    // test expects the name back in Info.plist as Device Name.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>UDID</key><string>" + udid + "</string>"
           "<key>Values</key><dict><key></key><dict>"
           "<key>DeviceName</key><string>Test Device</string>"
           "<key>SerialNumber</key><string>SERIAL0001</string>"
           "<key>ProductType</key><string>zUdodu10,3</string>"
           "</dict></dict></dict></plist>\n";
}

// One record of Manifest.mbdb, read back field by field in the manifest's byte order.
struct MbdbRecord {
    std::string domain, path, linkTarget, dataHash, encryptionKey;
    std::uint16_t mode = 0;
    std::uint64_t inode = 0;
    std::uint32_t userId = 0, groupId = 0, lastModified = 0, lastStatusChange = 0, birth = 0;
    std::uint64_t size = 0;
    std::uint8_t protectionClass = 0, propertyCount = 0;
};

// Reads Manifest.mbdb: a six-byte header, then records until the end of the bytes, each field in
// the order of MbdbRecord.
class MbdbParser {
public:
    explicit MbdbParser(std::string bytes) : bytes_(std::move(bytes)) {}

    std::vector<MbdbRecord> Records()
    {
        EXPECT_EQ(bytes_.substr(0, 6), std::string("mbdb\x05\x00", 6));
        at_ = 6;
        std::vector<MbdbRecord> records;
        while (at_ < bytes_.size()) {
            MbdbRecord r;
            r.domain = Text();
            r.path = Text();
            r.linkTarget = Text();
            r.dataHash = Text();
            r.encryptionKey = Text();
            r.mode = static_cast<std::uint16_t>(Number(2));
            r.inode = Number(8);
            r.userId = static_cast<std::uint32_t>(Number(4));
            r.groupId = static_cast<std::uint32_t>(Number(4));
            r.lastModified = static_cast<std::uint32_t>(Number(4));
            r.lastStatusChange = static_cast<std::uint32_t>(Number(4));
            r.birth = static_cast<std::uint32_t>(Number(4));
            r.size = Number(8);
            r.protectionClass = static_cast<std::uint8_t>(Number(1));
            r.propertyCount = static_cast<std::uint8_t>(Number(1));
            records.push_back(r);
        }
        EXPECT_EQ(at_, bytes_.size()) << "the last record runs past the end";
        return records;
    }

private:
    // Big-endian, the first byte most significant: bytes 01 F5 read as 501. Reading stops at the
    // end of the bytes instead of running past them.
    std::uint64_t Number(std::size_t width)
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width && at_ < bytes_.size(); ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[at_++]);
        }
        return value;
    }
    // A length of 0 or 0xFFFF gives an empty string and consumes nothing more; otherwise that many
    // bytes follow, so 00 03 'a' 'b' 'c' gives "abc".
    std::string Text()
    {
        const auto length = Number(2);
        if (length == 0 || length == 0xFFFF) {
            return {};
        }
        std::string text = bytes_.substr(at_, length);
        at_ += length;
        return text;
    }

    std::string bytes_;
    std::size_t at_ = 0;
};

// What a Manifest.db "file" archive says about its file.
struct ArchivedRecord {
    std::uint64_t size = 0;
    std::uint64_t mode = 0;
    std::string relativePath;
};

// A missing or non-integer key gives all ones instead of 0, so it cannot pass for the size of the
// empty IMG_0003.JPG.
std::uint64_t UnsignedItem(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    std::uint64_t value = ~0ULL;
    if (node && plist_get_node_type(node) == PLIST_UINT) {
        plist_get_uint_val(node, &value);
    }
    return value;
}

// Follows the keyed archive: the root UID in $top indexes $objects to give the file's dictionary,
// whose RelativePath UID indexes $objects again for the path string. If a step is missing, the
// expectation fails and the record holds only what was read so far.
ArchivedRecord ReadArchive(const std::string& blob)
{
    ArchivedRecord record;
    EXPECT_EQ(blob.substr(0, 8), "bplist00");
    const auto archive = ParsePlist(blob);
    EXPECT_TRUE(archive && plist_get_node_type(archive.get()) == PLIST_DICT);
    if (!archive) {
        return record;
    }
    EXPECT_EQ(StringItem(archive.get(), "$archiver"), "NSKeyedArchiver");
    plist_t objects = plist_dict_get_item(archive.get(), "$objects");
    plist_t top = plist_dict_get_item(archive.get(), "$top");
    EXPECT_TRUE(objects && plist_get_node_type(objects) == PLIST_ARRAY && top);
    if (!objects || !top) {
        return record;
    }
    std::uint64_t rootIndex = 0, pathIndex = 0;
    plist_get_uid_val(plist_dict_get_item(top, "root"), &rootIndex);
    plist_t file = plist_array_get_item(objects, static_cast<std::uint32_t>(rootIndex));
    EXPECT_TRUE(file && plist_get_node_type(file) == PLIST_DICT);
    if (!file) {
        return record;
    }
    record.size = UnsignedItem(file, "Size");
    record.mode = UnsignedItem(file, "Mode");
    plist_get_uid_val(plist_dict_get_item(file, "RelativePath"), &pathIndex);
    plist_t path = plist_array_get_item(objects, static_cast<std::uint32_t>(pathIndex));
    if (path && plist_get_node_type(path) == PLIST_STRING) {
        char* text = nullptr;
        plist_get_string_val(path, &text);
        record.relativePath = text;
        std::free(text);
    }
    return record;
}

class BackupWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFileBytes(device_ / "device.plist", DevicePlist(kUdid));
        // The file clock is converted from seconds since the Unix epoch, so every file carries
        // exactly kFileTime.
        const auto fileTime = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(kFileTime)));
        for (const auto& file : DeviceFiles()) {
            WriteFileBytes(device_ / file.Source(), file.content);
            fs::last_write_time(device_ / file.Source(), fileTime);
        }
        // Outside the camera roll, or leading out of the device folder: never backed up.
        WriteFileBytes(device_ / "Media/Books/book.epub", "book");
        WriteFileBytes(temp_.Path() / "outside/secret.txt", "secret");
        // A file link and a folder link that lead outside; the exact row and record counts in the
        // layout tests show that neither, nor the book, is backed up.
        fs::create_symlink(temp_.Path() / "outside/secret.txt", device_ / "Media/DCIM/100APPLE/IMG_0009.JPG");
        fs::create_directory_symlink(temp_.Path() / "outside", device_ / "Domains/HomeDomain/Linked");
    }

    StandIn::BackupWriteResult Write(const std::string& version, std::vector<int>* progress = nullptr)
    {
        // Records each reported percentage only when the caller passed a vector.
        BackupWriter writer([progress](int percent) {
            if (progress) {
                progress->push_back(percent);
            }
        });
        return writer.Write(BackupRequest{device_, root_, version});
    }

    // The root holds the device's backup folder and nothing else: no half-written folder.
    void ExpectOnlyBackupInRoot()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_)) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{kUdid});
    }

    // Declared first, since the paths below are built from it and members are initialised in
    // declaration order.
    TempFolder temp_;
    fs::path device_ = temp_.Path() / "device";
    fs::path root_ = temp_.Path() / "ProgramData/Backup";
    fs::path backup_ = root_ / kUdid;
};

TEST_F(BackupWriterTest, Ios14BackupHasManifestDbAndHashedSubFolders)
{
    std::vector<int> progress;
    const auto result = Write("14.4", &progress);
    ASSERT_TRUE(result.Ok()) << result.message;

    // Progress must start at 0, end at 100 and rise strictly, with more than three reports; the
    // 200000-byte video gives reports while one file is copied.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_GT(progress.size(), 3u);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_LT(progress[i - 1], progress[i]);
    }

    SQLite::Database db((backup_ / "Manifest.db").string(), SQLite::OPEN_READONLY);
    for (const auto& file : DeviceFiles()) {
        SCOPED_TRACE(file.relativePath);
        SQLite::Statement row(db, "SELECT fileID, flags, file FROM Files WHERE domain = ? AND relativePath = ?");
        row.bind(1, file.domain);
        row.bind(2, file.relativePath);
        ASSERT_TRUE(row.executeStep());
        const std::string id = row.getColumn(0).getString();
        // The file ID is the hex SHA-1 of domain, '-' and relative path; flags are 1 for files
        // here and 2 for folders below.
        EXPECT_EQ(id, Sha1Hex(file.domain + "-" + file.relativePath));
        EXPECT_EQ(row.getColumn(1).getInt(), 1);
        const auto archived = ReadArchive(row.getColumn(2).getString());
        EXPECT_EQ(archived.size, file.content.size());
        EXPECT_EQ(archived.relativePath, file.relativePath);
        // 0xF000 masks the file type bits of the mode, and 0x8000 is a regular file.
        EXPECT_EQ(archived.mode & 0xF000, 0x8000u);
        // The copy lies in a subfolder named by the ID's first two characters, and not directly in
        // the backup folder.
        EXPECT_EQ(ReadBytes(backup_ / id.substr(0, 2) / id), file.content);
        EXPECT_FALSE(fs::exists(backup_ / id));
    }
    for (const auto& [domain, path] : DeviceFolders()) {
        SQLite::Statement row(db, "SELECT flags FROM Files WHERE domain = ? AND relativePath = ?");
        row.bind(1, domain);
        row.bind(2, path);
        ASSERT_TRUE(row.executeStep()) << path;
        EXPECT_EQ(row.getColumn(0).getInt(), 2) << path;
    }
    const auto rows = db.execAndGet("SELECT count(*) FROM Files").getInt();
    // 6 files and 10 folders give 16 rows, so nothing from Books or the links was added.
    EXPECT_EQ(rows, static_cast<int>(DeviceFiles().size() + DeviceFolders().size()));
    // A fixed ID checks Sha1Hex as well, which the comparison above only checks against itself.
    EXPECT_EQ(db.execAndGet("SELECT fileID FROM Files WHERE relativePath = 'Media/PhotoData/Photos.sqlite'").getString(),
              "12b144c0bd44f2b3dffd9186d3f9c05b917cee25");
    EXPECT_FALSE(fs::exists(backup_ / "Manifest.mbdb"));

    const auto info = ParsePlist(ReadBytes(backup_ / "Info.plist"));
    ASSERT_TRUE(info);
    EXPECT_EQ(StringItem(info.get(), "Target Identifier"), kUdid);
    EXPECT_EQ(StringItem(info.get(), "Device Name"), "Test Device");
    EXPECT_EQ(StringItem(info.get(), "Product Version"), "14.4");
    const auto status = ParsePlist(ReadBytes(backup_ / "Status.plist"));
    ASSERT_TRUE(status);
    EXPECT_EQ(StringItem(status.get(), "SnapshotState"), "finished");
    uint8_t full = 0;
    plist_get_bool_val(plist_dict_get_item(status.get(), "IsFullBackup"), &full);
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(ParsePlist(ReadBytes(backup_ / "Manifest.plist")));
    ExpectOnlyBackupInRoot();
}

TEST_F(BackupWriterTest, Ios9BackupHasMbdbRecordsAndFlatFolder)
{
    const auto result = Write("9.3.5");
    ASSERT_TRUE(result.Ok()) << result.message;

    // The mbdb file holds one record per file and per folder, 16 in all.
    const auto records = MbdbParser(ReadBytes(backup_ / "Manifest.mbdb")).Records();
    ASSERT_EQ(records.size(), DeviceFiles().size() + DeviceFolders().size());
    for (const auto& file : DeviceFiles()) {
        SCOPED_TRACE(file.relativePath);
        const auto record = std::find_if(records.begin(), records.end(), [&](const MbdbRecord& r) {
            return r.domain == file.domain && r.path == file.relativePath;
        });
        ASSERT_NE(record, records.end());
        EXPECT_EQ(record->linkTarget, "");
        const auto digest = Corvane::Sha1Of(file.content);
        // Here the hash is the raw 20-byte SHA-1 of the content, not hex, while the stored copy is
        // named by the hex SHA-1 of domain and path.
        EXPECT_EQ(record->dataHash, std::string(digest.begin(), digest.end()));
        EXPECT_EQ(record->encryptionKey, "");
        EXPECT_EQ(record->mode & 0xF000, 0x8000);
        EXPECT_NE(record->inode, 0u);
        EXPECT_EQ(record->userId, 501u);
        EXPECT_EQ(record->groupId, 501u);
        EXPECT_EQ(record->lastModified, kFileTime);
        EXPECT_EQ(record->birth, kFileTime);
        // Only a lower bound, because last_write_time sets the modification time but not the
        // status change time.
        EXPECT_GE(record->lastStatusChange, kFileTime);
        EXPECT_EQ(record->size, file.content.size());
        EXPECT_EQ(record->protectionClass, 3);
        EXPECT_EQ(record->propertyCount, 0);
        EXPECT_EQ(ReadBytes(backup_ / Sha1Hex(file.domain + "-" + file.relativePath)), file.content);
    }
    const auto folder = std::find_if(records.begin(), records.end(), [](const MbdbRecord& r) { return r.path == "Media/DCIM"; });
    ASSERT_NE(folder, records.end());
    // 0x4000 is the folder type; folders carry no hash and size 0.
    EXPECT_EQ(folder->mode & 0xF000, 0x4000);
    EXPECT_EQ(folder->dataHash, "");
    EXPECT_EQ(folder->size, 0u);

    // In the 9.x layout every copied file lies directly in the backup folder.
    for (const auto& entry : fs::directory_iterator(backup_)) {
        EXPECT_FALSE(entry.is_directory()) << "flat layout, yet " << entry.path();
    }
    EXPECT_FALSE(fs::exists(backup_ / "Manifest.db"));
    EXPECT_TRUE(fs::exists(backup_ / "Status.plist"));
}

TEST_F(BackupWriterTest, FailureMidWayKeepsTheEarlierBackup)
{
    // A complete 9.3 backup comes first, so the test can check that it survives the failed run.
    ASSERT_TRUE(Write("9.3").Ok());
    const std::string earlierManifest = ReadBytes(backup_ / "Manifest.mbdb");

    // The library folder goes away while the camera pictures are being copied.
    BackupWriter writer([this](int percent) {
        // Removes the photo library once progress passes 0, so the 14.4 write fails while reading
        // the device.
        if (percent > 0) {
            fs::remove_all(device_ / "Media/PhotoData");
        }
    });
    const auto result = writer.Write(BackupRequest{device_, root_, "14.4"});

    EXPECT_EQ(result.status, BackupWriteStatus::DeviceUnreadable);
    EXPECT_NE(result.message.find("Media/PhotoData"), std::string::npos) << result.message;
    // The earlier manifest is unchanged byte for byte, and no Manifest.db from the failed run
    // remains.
    EXPECT_EQ(ReadBytes(backup_ / "Manifest.mbdb"), earlierManifest);
    EXPECT_FALSE(fs::exists(backup_ / "Manifest.db"));
    ExpectOnlyBackupInRoot();
}

TEST_F(BackupWriterTest, NewBackupReplacesTheEarlierOne)
{
    ASSERT_TRUE(Write("14.4").Ok());
    // The 9.0 backup replaces the 14.4 one entirely: no Manifest.db is left beside the new
    // Manifest.mbdb.
    ASSERT_TRUE(Write("9.0").Ok());
    EXPECT_FALSE(fs::exists(backup_ / "Manifest.db"));
    EXPECT_TRUE(fs::exists(backup_ / "Manifest.mbdb"));
    ExpectOnlyBackupInRoot();
}

TEST_F(BackupWriterTest, UnusableRequestsFailWithoutWritingOutsideTheRoot)
{
    struct Case {
        const char* name;
        std::string udid;
        std::string version;
        bool removeDevicePlist;
        bool rootIsFile;
        BackupWriteStatus expected;
    } const cases[] = {
        {"UDID climbing out", "../escape", "14.4", false, false, BackupWriteStatus::BadRequest},
        {"UDID with a separator", "abc/def", "14.4", false, false, BackupWriteStatus::BadRequest},
        {"empty UDID", "", "14.4", false, false, BackupWriteStatus::BadRequest},
        {"version without a number", kUdid, "fourteen", false, false, BackupWriteStatus::BadRequest},
        {"no device.plist", kUdid, "14.4", true, false, BackupWriteStatus::DeviceUnreadable},
        {"backup root is a file", kUdid, "14.4", false, true, BackupWriteStatus::BackupUnwritable},
    };
    // Each case gets its own temporary folder, and its device.plist carries the case's UDID.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path root = temp.Path() / "root";
        WriteFileBytes(temp.Path() / "device/device.plist", DevicePlist(c.udid));
        WriteFileBytes(temp.Path() / "device/Media/DCIM/100APPLE/IMG_0001.JPG", "picture");
        if (c.removeDevicePlist) {
            fs::remove(temp.Path() / "device/device.plist");
        }
        if (c.rootIsFile) {
            WriteFileBytes(root, "not a folder");
        }
        const auto result = BackupWriter().Write(BackupRequest{temp.Path() / "device", root, c.version});
        EXPECT_EQ(result.status, c.expected);
        EXPECT_FALSE(result.message.empty());
        // With UDID "../escape" the backup folder would lie at temp/escape, outside the root; it
        // must not exist, and the root must be absent or empty.
        EXPECT_FALSE(fs::exists(temp.Path() / "escape"));
        EXPECT_TRUE(!fs::is_directory(root) || fs::is_empty(root));
    }
}

TEST(BackupWriterVersion, MajorVersionChoosesTheLayout)
{
    // The major version is the leading number before the first dot, or the whole text if there is
    // no dot; empty text, a non-digit, a letter inside the number or a number too large for int
    // gives no value.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"14.4", 14}, {"10.0", 10}, {"9.3.5", 9}, {"10", 10}, {"4", 4},
        {"", std::nullopt}, {"x.1", std::nullopt}, {"10b.1", std::nullopt}, {"99999999999.1", std::nullopt},
    };
    for (const auto& [text, major] : cases) {
        EXPECT_EQ(BackupWriter::MajorVersion(text), major) << text;
    }
}

} // namespace
