/*
 * Tests BackupManifest::ReadManifestDb on files written by ManifestDbFile. The fixture builds, in
 * member order, the CoreFoundation binding, a temporary folder, Manifest.db inside it and an empty
 * manifest; ReadManifest opens the file again read-only and reads it. The tests check field values
 * and row order, rows whose archive cannot be read, identifiers that are refused, records made to
 * be costly, a stop request, release of CoreFoundation objects, and a database with no Files
 * table.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "tests/Corvane/Operation/Apple/Backup/BackupFolder.h"
#include "tests/Corvane/Operation/Apple/Backup/CoreFoundationStandIn.h"
#include "tests/Corvane/Operation/Apple/Backup/HostileRecords.h"
#include "tests/Corvane/Operation/Apple/Backup/ManifestDbFile.h"

using namespace Corvane;

namespace {

class ManifestDbRead : public ::testing::Test {
protected:
    bool ReadManifest()
    {
        // A second, read-only connection; rows written outside BeginBulk are already committed, so
        // it sees them.
        SQLite::Database db((folder_.Path() / "Manifest.db").string(), SQLite::OPEN_READONLY);
        return manifest_.ReadManifestDb(db);
    }

    // Declared first so the bindings are in place before any read and are undone only after the
    // manifest is destroyed.
    CoreFoundationStandIn coreFoundation_;
    BackupFolder folder_;
    // Must follow folder_, whose path its initializer uses.
    ManifestDbFile file_{folder_.Path() / "Manifest.db"};
    BackupManifest manifest_;
};

const std::string kPhotoId = "12b144c0bd44f2b3dffd9186d3f9c05b917cee25";

} // namespace

TEST_F(ManifestDbRead, ReadsRowsInOrderWithTheirArchivedRecords)
{
    // 5,000,000,000 exceeds 32 bits, so the Size check shows the field is kept at 64 bits.
    file_.AddRow(kPhotoId, "CameraRollDomain", "Media/PhotoData/Photos.sqlite",
                 FileRecordArchive({{"Size", 5'000'000'000}, {"Mode", 0x81A4}, {"InodeNumber", 4242},
                                    {"UserID", 501}, {"GroupID", 20}, {"Birth", 1'500'000'000},
                                    {"LastModified", 1'600'000'000}, {"LastStatusChange", 1'600'000'001},
                                    {"ProtectionClass", 3}}));
    file_.AddRow("ABCDEF0123456789ABCDEF0123456789ABCDEF01", "HomeDomain", "Library/Caf\xC3\xA9",
                 FileRecordArchive({{"Size", 7}}));
    ASSERT_TRUE(ReadManifest());
    ASSERT_EQ(manifest_.entries.size(), 2u);
    const ManifestEntry& photos = manifest_.entries[0];
    EXPECT_EQ(photos.fileId, u"12b144c0bd44f2b3dffd9186d3f9c05b917cee25");
    EXPECT_EQ(photos.domain, "CameraRollDomain");
    EXPECT_EQ(photos.relativePath, "Media/PhotoData/Photos.sqlite");
    EXPECT_EQ(photos.size, 5'000'000'000u);
    EXPECT_EQ(photos.mode, 0x81A4);
    EXPECT_EQ(photos.inodeNumber, 4242u);
    EXPECT_EQ(photos.userId, 501u);
    EXPECT_EQ(photos.groupId, 20u);
    EXPECT_EQ(photos.birth, 1'500'000'000u);
    EXPECT_EQ(photos.lastModified, 1'600'000'000u);
    EXPECT_EQ(photos.lastStatusChange, 1'600'000'001u);
    EXPECT_EQ(photos.protectionClass, 3);
    // Keys the archive lacks leave the entry's start values.
    EXPECT_EQ(photos.inodeHigh, 0u);
    EXPECT_EQ(photos.propertyCount, 0);
    EXPECT_TRUE(photos.linkTarget.empty());
    EXPECT_TRUE(photos.dataHash.value.empty());
    const ManifestEntry& other = manifest_.entries[1];
    EXPECT_EQ(other.fileId, u"ABCDEF0123456789ABCDEF0123456789ABCDEF01");  // letter case as stored
    EXPECT_EQ(other.relativePath, "Library/Caf\xC3\xA9");
    EXPECT_EQ(other.size, 7u);
}

TEST_F(ManifestDbRead, RowWhoseArchiveCannotBeReadKeepsStartValues)
{
    // An empty archive, bytes that only begin like a binary list, and XML with no "$objects".
    const std::string archives[] = {"", "bplist00 but not really", "<plist><dict></dict></plist>"};
    char lastDigit = '0';
    for (const std::string& archive : archives)
        file_.AddRow(std::string(39, 'a') + lastDigit++, "HomeDomain", "x", archive);
    file_.AddRow(std::string(40, 'b'), "HomeDomain", "null archive", std::nullopt);
    ASSERT_TRUE(ReadManifest());
    // Unreadable or NULL archives still yield entries; only their record fields stay at start
    // values.
    ASSERT_EQ(manifest_.entries.size(), 4u);
    for (const ManifestEntry& entry : manifest_.entries) {
        EXPECT_EQ(entry.size, 0u);
        EXPECT_EQ(entry.mode, 0);
        EXPECT_EQ(entry.domain, "HomeDomain");
    }
}

// A stored file is named by its identifier; an identifier that is not 40 hexadecimal digits
// could name a path anywhere, so its row is dropped.
TEST_F(ManifestDbRead, RowWithoutA40HexDigitFileIdIsDropped)
{
    const std::string bad[] = {
        "",
        "abc",
        std::string(39, 'a'),
        std::string(41, 'a'),
        "../../../../../../../../../../etc/passwd",
        "0123456789abcdef0123456789abcdef0123456g",
        "0123456789abcdef0123456789abcdef012345/7",
        "0123456789abcdef0123456789abcdef0123456\xC3",
    };
    for (const std::string& fileId : bad)
        file_.AddRow(fileId, "HomeDomain", "bad", FileRecordArchive({}));
    file_.AddRow(std::nullopt, "HomeDomain", "null id", FileRecordArchive({}));
    file_.AddRow(kPhotoId, "CameraRollDomain", "good", FileRecordArchive({}));
    ASSERT_TRUE(ReadManifest());
    ASSERT_EQ(manifest_.entries.size(), 1u);
    EXPECT_EQ(manifest_.entries[0].relativePath, "good");
}

// Records of 3 to 4 MB whose long key, read again at each of its million references, would take
// about 10^12 steps each. A tree of them would hold terabytes of text, so they are not taken.
TEST_F(ManifestDbRead, RecordsThatShareALongKeyAMillionTimesAreReadInTimeToTheirBytes)
{
    using namespace Corvane::BackupTests;
    // 1 << 20 = 1,048,576 references and key units per record.
    constexpr std::uint64_t kMillion = 1 << 20;
    const std::string records[] = {
        KeySharedByEveryEntry(kMillion, kMillion, KeyText::Utf16),
        KeySharedByEveryEntry(kMillion, kMillion, KeyText::Ascii),
        DictionarySharedByEveryObject(kMillion, kMillion),
    };
    char lastDigit = '0';
    for (const std::string& record : records)
        file_.AddRow(std::string(39, 'a') + lastDigit++, "HomeDomain", "costly", record);
    // The row after the costly ones is still read with its Size of 5, so the read goes on past
    // them.
    file_.AddRow(kPhotoId, "CameraRollDomain", "after them", FileRecordArchive({{"Size", 5}}));
    ASSERT_TRUE(ReadManifest());
    ASSERT_EQ(manifest_.entries.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(manifest_.entries[i].size, 0u) << i;
    EXPECT_EQ(manifest_.entries[3].size, 5u);
}

TEST_F(ManifestDbRead, AStopEndsTheReadBetweenRecords)
{
    file_.AddRow(kPhotoId, "CameraRollDomain", "good", FileRecordArchive({{"Size", 1}}));
    SQLite::Database db((folder_.Path() / "Manifest.db").string(), SQLite::OPEN_READONLY);
    // Already set, so the read stops before the first record, returns false and adds no entry.
    const std::atomic<bool> stopped{true};
    EXPECT_FALSE(manifest_.ReadManifestDb(db, &stopped));
    EXPECT_TRUE(manifest_.entries.empty());
}

TEST_F(ManifestDbRead, ConversionReleasesEveryCoreFoundationObject)
{
    file_.AddRow(kPhotoId, "CameraRollDomain", "good", FileRecordArchive({{"Size", 1}}));
    file_.AddRow(std::string(40, 'a'), "HomeDomain", "unreadable", "bplist00 but not really");
    // Taken after the fixture's setup so only objects made by the read are counted; equal counts
    // afterwards mean each one, including those for the unreadable record, was released.
    const long liveBefore = coreFoundation_.LiveObjectCount();
    ASSERT_TRUE(ReadManifest());
    EXPECT_EQ(manifest_.entries.size(), 2u);
    EXPECT_EQ(coreFoundation_.LiveObjectCount(), liveBefore);
}

TEST_F(ManifestDbRead, DatabaseWithoutTheFilesTableGivesFalse)
{
    // An in-memory database with no tables at all.
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    EXPECT_FALSE(manifest_.ReadManifestDb(db));
    EXPECT_TRUE(manifest_.entries.empty());
}
