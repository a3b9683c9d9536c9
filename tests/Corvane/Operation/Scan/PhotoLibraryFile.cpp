/*
 * Writes a Photos.sqlite through SQLiteCpp. It creates the asset table and, if the shape asks for
 * it, the attributes table, then inserts one asset row per LibraryRow inside one transaction. A
 * row that has an original file size also gets an attributes row, linked by primary key.
 * LibraryShape switches the table-name case, the trashed-state column and the attributes table, so
 * tests can offer libraries of differing shape.
 */
#include "tests/Corvane/Operation/Scan/PhotoLibraryFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace Corvane::ScanTests {

namespace {

// An empty optional binds SQL NULL, so the scanner sees a missing value rather than a default.
template <typename T>
void BindOptional(SQLite::Statement& statement, int index, const std::optional<T>& value)
{
    if (value) {
        statement.bind(index, *value);
    } else {
        statement.bind(index);
    }
}

} // namespace

void WritePhotoLibrary(const std::filesystem::path& file, const std::vector<LibraryRow>& rows, const LibraryShape& shape)
{
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    const std::string assets = shape.tableNamesInCapitals ? "ZGENERICASSET" : "zgenericasset";
    const std::string attributes = shape.tableNamesInCapitals ? "ZADDITIONALASSETATTRIBUTES" : "zadditionalassetattributes";
    // ZTRASHEDSTATE is spliced in only when the shape asks for it. The INSERT below adds the
    // eleventh placeholder under the same test, so the column and parameter counts always agree.
    db.exec("CREATE TABLE " + assets +
            " (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, ZKIND INTEGER, ZSAVEDASSETTYPE INTEGER," +
            (shape.trashedStateColumn ? " ZTRASHEDSTATE INTEGER," : "") +
            " ZHEIGHT INTEGER, ZWIDTH INTEGER, ZDATECREATED TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP,"
            " ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZUUID VARCHAR)");
    if (shape.attributesTable) {
        db.exec("CREATE TABLE " + attributes + " (Z_PK INTEGER PRIMARY KEY, ZASSET INTEGER, ZORIGINALFILESIZE INTEGER)");
    }
    // The SQLiteCpp Transaction rolls back on destruction unless committed, so an exception from
    // any insert leaves no partial rows.
    SQLite::Transaction transaction(db);
    SQLite::Statement insertAsset(db, "INSERT INTO " + assets + " (Z_PK, ZKIND, ZSAVEDASSETTYPE, ZHEIGHT, ZWIDTH," +
                                          " ZDATECREATED, ZMODIFICATIONDATE, ZDIRECTORY, ZFILENAME, ZUUID" +
                                          (shape.trashedStateColumn ? ", ZTRASHEDSTATE) " : ") ") + "VALUES (?,?,?,?,?,?,?,?,?,?" +
                                          (shape.trashedStateColumn ? ",?)" : ")"));
    // Keys count from 1, so the first row gets Z_PK 1 and its attributes row gets ZASSET 1.
    int pk = 0;
    for (const LibraryRow& row : rows) {
        ++pk;
        // reset lets the prepared statement run again for the next row. clearBindings drops the
        // previous row's values before the new ones are bound.
        insertAsset.reset();
        insertAsset.clearBindings();
        insertAsset.bind(1, pk);
        insertAsset.bind(2, row.kind);
        insertAsset.bind(3, row.savedAssetType);
        BindOptional(insertAsset, 4, row.height);
        BindOptional(insertAsset, 5, row.width);
        insertAsset.bind(6, row.created);
        insertAsset.bind(7, row.modified);
        BindOptional(insertAsset, 8, row.directory);
        BindOptional(insertAsset, 9, row.fileName);
        // A blob UUID is bound as raw bytes with its length taken from the string, so embedded
        // zero bytes survive. Otherwise it is bound as text or NULL.
        if (row.uuid && row.uuidAsBlob) {
            insertAsset.bind(10, row.uuid->data(), static_cast<int>(row.uuid->size()));
        } else {
            BindOptional(insertAsset, 10, row.uuid);
        }
        if (shape.trashedStateColumn) {
            insertAsset.bind(11, row.trashedState);
        }
        insertAsset.exec();
        // With no attributes table or no size, the asset has no attributes row, and the scanner
        // reports a size of 0 for it.
        if (shape.attributesTable && row.originalFileSize) {
            SQLite::Statement insertAttributes(db, "INSERT INTO " + attributes + " (ZASSET, ZORIGINALFILESIZE) VALUES (?,?)");
            insertAttributes.bind(1, pk);
            insertAttributes.bind(2, *row.originalFileSize);
            insertAttributes.exec();
        }
    }
    transaction.commit();
}

} // namespace Corvane::ScanTests
