/*
 * Checks CreateScanner: each of the four named classes gets a fresh scanner with empty results,
 * zero flags, null pointers and no stop, while other values get no scanner. It then runs the
 * message, contact and WhatsApp scanners on a fake device's backup. They report failure with no
 * records whether or not their database is present, but open the database when it is there.
 */
#include "Corvane/Operation/Scan/CreateScanner.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <ostream>
#include <string>

#include "Corvane/Common/SqliteAccess.h"
#include "Corvane/Operation/Scan/ScanPhotos.h"
#include "tests/Support/TestFiles.h"
#include "tests/Corvane/Operation/Scan/MbdbBackup.h"
#include "tests/Corvane/Operation/Scan/ProgramFolderDevice.h"

namespace Corvane::ScanTests {
namespace {

namespace fs = std::filesystem;

TEST(CreateScannerTest, EveryClassHasANewScannerAndOtherValuesNone)
{
    for (RI_CLASS riClass : {RI_CLASS_PHOTOS, RI_CLASS_MESSAGE, RI_CLASS_CONTACT, RI_CLASS_WHATSAPP}) {
        const std::unique_ptr<ScannerBase> scanner = CreateScanner(riClass);
        ASSERT_NE(scanner, nullptr);
        EXPECT_EQ(scanner->riClass, riClass);
        EXPECT_TRUE(scanner->results.empty());
        EXPECT_EQ(scanner->flags.bits, 0u);
        EXPECT_EQ(scanner->pDevice, nullptr);
        EXPECT_EQ(scanner->pBackup, nullptr);
        EXPECT_EQ(scanner->pDatabase, nullptr);
        EXPECT_FALSE(scanner->stop);
    }
    // Only the photo class is checked for its concrete type.
    EXPECT_NE(dynamic_cast<ScanPhotos*>(CreateScanner(RI_CLASS_PHOTOS).get()), nullptr);
    // Values between and beyond the named classes get null rather than a scanner.
    EXPECT_EQ(CreateScanner(static_cast<RI_CLASS>(4)), nullptr);
    EXPECT_EQ(CreateScanner(static_cast<RI_CLASS>(0xFFFF)), nullptr);
}

// The database a scanner that finds nothing yet opens, by the device file it is stored for.
struct StubCase {
    const char* name;
    RI_CLASS riClass;
    const char* domain;
    const char* relativePath;
};

void PrintTo(const StubCase& value, std::ostream* out)
{
    *out << value.name;
}

class StubScannerTest : public ::testing::TestWithParam<StubCase> {
protected:
    // Scans the backup with the class's scanner, which yields nothing whatever it finds.
    std::unique_ptr<ScannerBase> ScanBackup()
    {
        // Every class tested here returns false with empty results. The scanner is returned so the
        // test can inspect the database it opened.
        std::unique_ptr<ScannerBase> scanner = CreateScanner(GetParam().riClass);
        EXPECT_FALSE(scanner->Scan(Flags_32Bits{}, device.get()));
        EXPECT_TRUE(scanner->results.empty());
        return scanner;
    }

    TempFolder temp;
    ProgramFolderDevice device{CVersion{9, 3, 0, 0}};
    // Declared after device, so the device's backup folder exists when backup is built.
    MbdbBackup backup{device.BackupDir()};
};

TEST_P(StubScannerTest, OpensItsDatabaseFromTheBackupAndReportsFailure)
{
    const fs::path database = temp.Path() / "class.sqlite";
    // A marker table lets the test tell that the database the scanner opened is the one placed in
    // the backup.
    SQLite::Database(database.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE).exec("CREATE TABLE marker (x)");
    backup.AddFileFrom(GetParam().domain, GetParam().relativePath, database);
    backup.WriteManifest();

    const std::unique_ptr<ScannerBase> scanner = ScanBackup();
    ASSERT_NE(scanner->pDatabase, nullptr);
    EXPECT_TRUE(TableExists(*scanner->pDatabase, "marker"));
}

TEST_P(StubScannerTest, WithoutItsDatabaseReportsFailureAlike)
{
    // The manifest lists only a media file, so the backup exists but lacks the class's database.
    backup.AddFile(kCameraRollDomain, "Media/DCIM/100APPLE/IMG_0001.JPG");
    backup.WriteManifest();

    EXPECT_EQ(ScanBackup()->pDatabase, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, StubScannerTest,
    ::testing::Values(StubCase{"Messages", RI_CLASS_MESSAGE, "HomeDomain", "Library/SMS/sms.db"},
                      StubCase{"Contacts", RI_CLASS_CONTACT, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"},
                      StubCase{"WhatsApp", RI_CLASS_WHATSAPP, "AppDomainGroup-group.net.whatsapp.WhatsApp.shared",
                               "ChatStorage.sqlite"}),
    [](const ::testing::TestParamInfo<StubCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace Corvane::ScanTests
