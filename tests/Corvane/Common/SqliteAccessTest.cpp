/*
 * Tests the SqliteAccess helpers. OpenDatabaseInMemory copies a database file into memory and
 * refuses anything that is not a plain, readable database file. TableExists and ColumnExists look
 * up names. The GetColumn functions read one column of a stepped row by name, with defaults for
 * NULL. The SqliteAccess fixture writes a small database file before each test, and OpenCopy opens
 * it in memory; SqliteColumns holds one already stepped row with values of every kind.
 */
#include "Corvane/Common/SqliteAccess.h"

#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Exception.h>

#include <fstream>
#include <memory>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace Corvane;

class SqliteAccess : public ::testing::Test {
protected:
    SqliteAccess()
    {
        // The file handle closes when the constructor ends, so the tables are on disk before any
        // test copies them.
        SQLite::Database file(dbPath.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The table named it's has a single quote in its name, which tests how the helpers quote
        // names.
        file.exec("CREATE TABLE ZGENERICASSET (Z_PK INTEGER PRIMARY KEY, ZKIND INTEGER, ZFILENAME VARCHAR);"
                  "CREATE TABLE \"it's\" (x);"
                  "INSERT INTO ZGENERICASSET VALUES (1, 0, 'IMG_0001.JPG');");
    }

    std::unique_ptr<SQLite::Database> OpenCopy()
    {
        std::unique_ptr<SQLite::Database> db;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; callers check the pointer with ASSERT_NE.
        EXPECT_TRUE(OpenDatabaseInMemory(db, WidePath(dbPath)));
        return db;
    }

    TempFolder folder;
    fs::path dbPath = folder.Path() / "Phot\xC3\xB6s.sqlite";
};

TEST_F(SqliteAccess, CopyIsIndependentOfTheFile)
{
    const auto db = OpenCopy();
    ASSERT_NE(db, nullptr);
    {
        // A row is added to the file after the copy was made, and then the file is removed. The
        // copy must show neither change.
        SQLite::Database file(dbPath.string(), SQLite::OPEN_READWRITE);
        file.exec("INSERT INTO ZGENERICASSET VALUES (2, 1, 'IMG_0002.MOV')");
    }
    fs::remove(dbPath);
    SQLite::Statement query(*db, "SELECT COUNT(*), MAX(ZFILENAME) FROM ZGENERICASSET");
    ASSERT_TRUE(query.executeStep());
    // One row, whose largest name is the first file's, shows that the inserted row never reached
    // the copy.
    EXPECT_EQ(query.getColumn(0).getInt(), 1);
    EXPECT_EQ(query.getColumn(1).getString(), "IMG_0001.JPG");
}

TEST_F(SqliteAccess, UnreadableFilesGiveNoDatabase)
{
    const fs::path garbage = folder.Path() / "garbage.sqlite";
    // 4096 bytes of 'G' make a file that exists but is not a database.
    std::ofstream(garbage) << std::string(4096, 'G');
    // A FIFO would block the open until a writer comes; links are not followed, not even to a
    // sound database.
    const fs::path fifo = folder.Path() / "fifo.sqlite";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linkToFifo = folder.Path() / "link-to-fifo.sqlite";
    const fs::path linkToDatabase = folder.Path() / "link-to-database.sqlite";
    fs::create_symlink(fifo, linkToFifo);
    fs::create_symlink(dbPath, linkToDatabase);
    // Covers a missing file, a file that is not a database, a folder, a FIFO and two symlinks;
    // every one must give false and leave the pointer null.
    for (const auto& path :
         {folder.Path() / "missing.sqlite", garbage, folder.Path(), fifo, linkToFifo, linkToDatabase}) {
        std::unique_ptr<SQLite::Database> db;
        EXPECT_FALSE(OpenDatabaseInMemory(db, WidePath(path))) << path;
        EXPECT_EQ(db, nullptr) << path;
    }
}

TEST_F(SqliteAccess, EmptyFileCopiesToAnEmptyDatabase)
{
    const fs::path empty = folder.Path() / "empty.sqlite";
    // Creates a zero-length file. It is accepted and gives a database with no tables, where even
    // the empty name matches nothing.
    std::ofstream{empty};
    std::unique_ptr<SQLite::Database> db;
    ASSERT_TRUE(OpenDatabaseInMemory(db, WidePath(empty)));
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(TableExists(*db, ""));
    EXPECT_FALSE(TableExists(*db, "ZGENERICASSET"));
}

TEST_F(SqliteAccess, TableExists)
{
    const auto db = OpenCopy();
    ASSERT_NE(db, nullptr);
    // Matching ignores case and accepts part of a name: "ASSET" finds ZGENERICASSET, and "'" finds
    // the table it's. Texts written as SQL must match no table.
    struct Case {
        const char* name;
        bool expected;
    } const cases[] = {
        {"zgenericasset", true},
        {"ASSET", true},
        {"ZMOMENT", false},
        {"it's", true},
        {"'", true},
        {"' OR 1=1 --", false},
        {"x'); DROP TABLE ZGENERICASSET; --", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TableExists(*db, c.name), c.expected) << c.name;
    }
    // Checked after all the cases: the DROP TABLE text must have left the table in place.
    EXPECT_TRUE(TableExists(*db, "ZGENERICASSET"));
}

TEST_F(SqliteAccess, ColumnExists)
{
    const auto db = OpenCopy();
    ASSERT_NE(db, nullptr);
    // The column is matched ignoring case and as part of a name, while the table name must match
    // exactly.
    struct Case {
        const char* table;
        const char* column;
        bool expected;
    } const cases[] = {
        {"ZGENERICASSET", "zkind", true},
        {"ZGENERICASSET", "ZFILE", true}, // a substring of a longer column name counts
        {"ZGENERICASSET", "ZTRASHEDSTATE", false},
        {"zgenericasset", "ZKIND", false}, // the table name must match exactly
        {"it's", "x", true},
        {"ZGENERICASSET", "' OR 1=1 --", false},
        {"' OR 1=1 --", "ZKIND", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnExists(*db, c.table, c.column), c.expected) << c.table << " / " << c.column;
    }
}

// One row with a value of each kind, stepped once in the constructor so that every test starts on
// that row.
class SqliteColumns : public ::testing::Test {
protected:
    SqliteColumns()
    {
        query.executeStep();
    }

    // Declared before query because members are built in order, and the statement needs the open
    // database.
    SQLite::Database db{":memory:", SQLite::OPEN_READWRITE};
    SQLite::Statement query{db, "SELECT NULL AS n, 42 AS i, 50000000000 AS big, 1.5 AS f, 'hello' AS t, '' AS e,"
                                " X'000102030405060708090A0B0C0D0EFF' AS ZUUID, X'' AS eb"};
};

TEST_F(SqliteColumns, Getters)
{
    // NULL gives the given default for GetColumnInt but 0 for GetColumnInt64, which takes no
    // default.
    EXPECT_EQ(GetColumnInt(query, "n", -1), -1);
    EXPECT_EQ(GetColumnInt(query, "i", -1), 42);
    EXPECT_EQ(GetColumnInt64(query, "n"), 0);
    // 50000000000 does not fit in 32 bits, so this shows the 64-bit read is whole.
    EXPECT_EQ(GetColumnInt64(query, "big"), 50000000000);

    // NULL gives the default for both texts, while an empty text and an empty blob both give "".
    // Numbers come out as their text. A blob comes out as its raw bytes from GetColumnText and as
    // uppercase hex from GetColumnHexText.
    struct Case {
        const char* column;
        std::string text;
        std::string hexText;
    } const cases[] = {
        {"n", "default", "default"},
        {"i", "42", "42"},
        {"f", "1.5", "1.5"},
        {"t", "hello", "hello"},
        {"e", "", ""},
        {"eb", "", ""},
        {"ZUUID", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\xFF", 16),
         "000102030405060708090A0B0C0D0EFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetColumnText(query, c.column, "default"), c.text) << c.column;
        EXPECT_EQ(GetColumnHexText(query, c.column, "default"), c.hexText) << c.column;
    }
}

TEST_F(SqliteColumns, LargeBlobComesOutWhole)
{
    SQLite::Statement blob(db, "SELECT zeroblob(1000) AS b");
    ASSERT_TRUE(blob.executeStep());
    // 1000 zero bytes must give 2000 hex zeros, with nothing cut off.
    EXPECT_EQ(GetColumnHexText(blob, "b", ""), std::string(2000, '0'));
}

TEST_F(SqliteColumns, UnknownColumnOrNoRowThrows)
{
    // An unknown name, a name that differs only in case, and a statement that was never stepped
    // all throw rather than give the default.
    EXPECT_THROW(GetColumnInt(query, "missing", 0), SQLite::Exception);
    EXPECT_THROW(GetColumnText(query, "zuuid", ""), SQLite::Exception); // names compare exactly
    SQLite::Statement notStepped(db, "SELECT 1 AS one");
    EXPECT_THROW(GetColumnInt64(notStepped, "one"), SQLite::Exception);
}

} // namespace
