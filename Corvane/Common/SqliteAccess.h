#pragma once
// Reading SQLite databases from a backup: each file is copied whole into a private in-memory
// database and closed at once, so every query runs on the copy. Plus schema presence tests
// and typed column getters for row loops.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Corvane {

// Copies the database file at `path` into a new in-memory database held by `db`. Returns
// false, with `db` null, when `path` is not a regular file (a link, a FIFO, a folder...), cannot
// be opened read-only or is not a readable SQLite database. `db` is expected null on entry.
bool OpenDatabaseInMemory(std::unique_ptr<SQLite::Database>& db, const std::u16string& path);

// True when a table's name contains `name` (LIKE, so ASCII letter case is ignored and '%' and
// '_' in `name` match any text / any character). False also when the query fails; never throws.
bool TableExists(SQLite::Database& db, const std::string& name);

// True when the schema entry named exactly `table` has a CREATE statement containing `column`
// (LIKE substring, as above). False also when the query fails; never throws.
bool ColumnExists(SQLite::Database& db, const std::string& table, const std::string& column);

// Typed values of the column named `column` (exactly as the result names it) of the current
// row. Each throws SQLite::Exception when the statement has no current row or no such column.
// NULL gives the default (GetColumnInt64: 0).
int GetColumnInt(SQLite::Statement& statement, const std::string& column, int defaultValue);
std::int64_t GetColumnInt64(SQLite::Statement& statement, const std::string& column);
// The value's bytes: SQLite's text form for numbers, the raw content for text and blobs.
std::string GetColumnText(SQLite::Statement& statement, const std::string& column, const std::string& defaultText);
// The same bytes of column `index` (counted from 0) without a copy, for reading many rows; they
// stay valid until the statement moves on. NULL gives no bytes.
std::string_view GetColumnBytes(SQLite::Statement& statement, int index);
// As GetColumnText, but a blob comes out as upper-case hexadecimal text.
std::string GetColumnHexText(SQLite::Statement& statement, const std::string& column, const std::string& defaultText);

} // namespace Corvane
