/*
 * Creates a photo-library SQLite database with two tables and fills one row in each for every
 * sample asset. WritePhotoLibrary creates the schema and prepares one insert statement per table.
 * Inside a single transaction, it binds each asset with a key taken from its position. InsertAsset
 * and InsertAttributes bind every placeholder in column order, then reset the statement for the
 * next asset.
 */
#include "PlatformStandIns/SampleDevice/PhotoLibraryWriter.h"

#include "PlatformStandIns/BackupWriter/NameBasedUuid.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cstdint>
#include <string>

namespace StandIn {

namespace {

// Core Data's entity numbers of the two tables.
constexpr int kAssetEntity = 33;
constexpr int kAttributesEntity = 2;
constexpr int kTrashed = 1;
// Seconds from a photo being taken to its last edit by the library.
constexpr double kEditDelay = 60.5;

// The CREATE TABLE statements have no IF NOT EXISTS, so the file must not hold these tables yet,
// or db.exec throws.
constexpr const char* kSchema =
    "CREATE TABLE ZGENERICASSET (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZKIND INTEGER,"
    " ZKINDSUBTYPE INTEGER, ZSAVEDASSETTYPE INTEGER, ZTRASHEDSTATE INTEGER, ZHIDDEN INTEGER, ZFAVORITE INTEGER,"
    " ZWIDTH INTEGER, ZHEIGHT INTEGER, ZORIENTATION INTEGER, ZADDITIONALATTRIBUTES INTEGER,"
    " ZDATECREATED TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZADDEDDATE TIMESTAMP, ZTRASHEDDATE TIMESTAMP,"
    " ZDURATION FLOAT, ZLATITUDE FLOAT, ZLONGITUDE FLOAT, ZDIRECTORY VARCHAR, ZFILENAME VARCHAR,"
    " ZUNIFORMTYPEIDENTIFIER VARCHAR, ZUUID VARCHAR);"
    "CREATE INDEX ZGENERICASSET_ZADDITIONALATTRIBUTES_INDEX ON ZGENERICASSET (ZADDITIONALATTRIBUTES);"
    "CREATE TABLE ZADDITIONALASSETATTRIBUTES (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER,"
    " ZASSET INTEGER, ZORIGINALFILESIZE INTEGER, ZORIGINALWIDTH INTEGER, ZORIGINALHEIGHT INTEGER,"
    " ZTIMEZONEOFFSET INTEGER, ZORIGINALFILENAME VARCHAR, ZTIMEZONENAME VARCHAR);"
    "CREATE INDEX ZADDITIONALASSETATTRIBUTES_ZASSET_INDEX ON ZADDITIONALASSETATTRIBUTES (ZASSET);";

const char* UniformType(AssetFormat format)
{
    switch (format) {
    case AssetFormat::Jpeg:
        return "public.jpeg";
    case AssetFormat::Png:
        return "public.png";
    case AssetFormat::QuickTime:
        return "com.apple.quicktime-movie";
    }
    // Reached only for a value outside the three formats.
    return "public.data";
}

void InsertAsset(SQLite::Statement& insert, int key, const SampleAsset& asset)
{
    const bool trashed = asset.trashed != 0;
    // Binds all 24 columns in table order. Adding a column means adding its bind here at the same
    // position and a placeholder in the INSERT.
    int column = 1;
    insert.bind(column++, key);
    insert.bind(column++, kAssetEntity);
    insert.bind(column++, trashed ? 4 : 2);  // trashing edits the row again
    insert.bind(column++, static_cast<int>(asset.kind));
    insert.bind(column++, 0);
    insert.bind(column++, asset.savedAssetType);
    insert.bind(column++, trashed ? kTrashed : 0);
    insert.bind(column++, 0);
    insert.bind(column++, asset.favorite ? 1 : 0);
    insert.bind(column++, asset.width);
    insert.bind(column++, asset.height);
    insert.bind(column++, 1);
    // ZADDITIONALATTRIBUTES holds the same key as the row InsertAttributes writes, and that row's
    // ZASSET points back with the same key.
    insert.bind(column++, key);
    insert.bind(column++, asset.created);
    // Example: created 1000.0 gives a modification date of 1060.5 and an added date of 1001.0.
    insert.bind(column++, asset.created + kEditDelay);
    insert.bind(column++, asset.created + 1.0);
    if (trashed) {
        // asset.trashed serves as both the flag and the trash date, and an untrashed asset gets
        // NULL here.
        insert.bind(column++, asset.trashed);
    } else {
        insert.bind(column++);
    }
    insert.bind(column++, asset.duration);
    insert.bind(column++, asset.latitude);
    insert.bind(column++, asset.longitude);
    insert.bind(column++, asset.directory);
    insert.bind(column++, asset.fileName);
    insert.bind(column++, UniformType(asset.format));
    // The UUID depends only on the file name, so it is the same on every run, and two assets with
    // one file name share it.
    insert.bind(column++, NameBasedUuid(std::string("sample asset ") + asset.fileName));
    insert.exec();
    insert.reset();
}

void InsertAttributes(SQLite::Statement& insert, int key, const SampleAsset& asset, std::int64_t fileSize)
{
    int column = 1;
    insert.bind(column++, key);
    insert.bind(column++, kAttributesEntity);
    insert.bind(column++, 1);
    insert.bind(column++, key);
    insert.bind(column++, fileSize);
    insert.bind(column++, asset.width);
    insert.bind(column++, asset.height);
    insert.bind(column++, 3600);
    insert.bind(column++, asset.fileName);
    insert.bind(column++, "Europe/Berlin");
    insert.exec();
    insert.reset();
}

} // namespace

void WritePhotoLibrary(const std::filesystem::path& path, std::span<const SampleAsset> assets,
                       const std::filesystem::path& mediaRoot)
{
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(kSchema);
    SQLite::Transaction transaction(db);
    SQLite::Statement insertAsset(db, "INSERT INTO ZGENERICASSET VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                      " ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement insertAttributes(db, "INSERT INTO ZADDITIONALASSETATTRIBUTES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Keys run from 1 in the order of assets, and each asset's two rows share its key.
    int key = 1;
    for (const auto& asset : assets) {
        // The media file must already exist. file_size throws for a missing file before this
        // asset's rows are inserted, and the uncommitted transaction is rolled back when it is
        // destroyed.
        const auto fileSize = std::filesystem::file_size(mediaRoot / asset.directory / asset.fileName);
        InsertAsset(insertAsset, key, asset);
        InsertAttributes(insertAttributes, key, asset, static_cast<std::int64_t>(fileSize));
        ++key;
    }
    transaction.commit();
}

} // namespace StandIn
