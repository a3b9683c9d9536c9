#include "Corvane/Common/SqliteAccess.h"

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"

#include <sqlite3.h>

#include <exception>
#include <filesystem>
#include <system_error>

namespace Corvane {

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

// Runs a COUNT(*) query with its parameters bound as text; false when it fails.
template <typename... Texts>
bool CountIsPositive(SQLite::Database& db, const char* sql, const Texts&... texts)
{
    try {
        SQLite::Statement query(db, sql);
        int index = 0;
        (query.bind(++index, texts), ...);
        return query.executeStep() && query.getColumn(0).getInt() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ValueBytes(const SQLite::Column& value)
{
    // The blob pointer is taken before the size, as SQLite wants for a value it converts.
    const auto* bytes = static_cast<const char*>(value.getBlob());
    return std::string(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(value.getBytes()));
}

// Only a regular file is opened, never through a link: opening a FIFO would wait for a writer
// for good, and a link in a backup may lead anywhere.
bool IsPlainFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

// The whole database file at `path` in a new in-memory database; null when the file cannot be
// opened read-only or copied.
std::unique_ptr<SQLite::Database> CopyIntoMemory(const std::u16string& path)
{
    const std::string file = WideToUtf8(path);
    if (!IsPlainFile(file)) {
        return nullptr;
    }
    sqlite3* opened = nullptr;
    const int openResult = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite hands back a connection even when the open fails; it is closed either way.
    const std::unique_ptr<sqlite3, ConnectionCloser> source(opened);
    if (openResult != SQLITE_OK) {
        return nullptr;
    }
    std::unique_ptr<SQLite::Database> copy;
    try {
        copy = std::make_unique<SQLite::Database>(":memory:", SQLITE_OPEN_READWRITE);
    } catch (const std::exception&) {
        return nullptr;
    }
    {
        const std::unique_ptr<sqlite3_backup, BackupFinisher> backup(
            sqlite3_backup_init(copy->getHandle(), "main", source.get(), "main"));
        if (backup) {
            sqlite3_backup_step(backup.get(), -1);
        }
    }
    // Finishing the backup leaves the copy's outcome in the destination's error code.
    if (sqlite3_errcode(copy->getHandle()) != SQLITE_OK) {
        return nullptr;
    }
    return copy;
}

} // namespace

bool OpenDatabaseInMemory(std::unique_ptr<SQLite::Database>& db, const std::u16string& path)
{
    db = CopyIntoMemory(path);
    return db != nullptr;
}

bool TableExists(SQLite::Database& db, const std::string& name)
{
    return CountIsPositive(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND tbl_name LIKE '%' || ? || '%'",
                           name);
}

bool ColumnExists(SQLite::Database& db, const std::string& table, const std::string& column)
{
    return CountIsPositive(db, "SELECT COUNT(*) FROM sqlite_master WHERE name=? AND sql LIKE '%' || ? || '%'", table,
                           column);
}

int GetColumnInt(SQLite::Statement& statement, const std::string& column, int defaultValue)
{
    const SQLite::Column value = statement.getColumn(column.c_str());
    return value.isNull() ? defaultValue : value.getInt();
}

std::int64_t GetColumnInt64(SQLite::Statement& statement, const std::string& column)
{
    const SQLite::Column value = statement.getColumn(column.c_str());
    return value.isNull() ? 0 : value.getInt64();
}

std::string GetColumnText(SQLite::Statement& statement, const std::string& column, const std::string& defaultText)
{
    const SQLite::Column value = statement.getColumn(column.c_str());
    return value.isNull() ? defaultText : ValueBytes(value);
}

std::string_view GetColumnBytes(SQLite::Statement& statement, int index)
{
    const SQLite::Column value = statement.getColumn(index);
    // The pointer is taken before the size, as SQLite wants for a value it converts.
    const auto* bytes = static_cast<const char*>(value.getBlob());
    return bytes == nullptr ? std::string_view() : std::string_view(bytes, static_cast<std::size_t>(value.getBytes()));
}

std::string GetColumnHexText(SQLite::Statement& statement, const std::string& column, const std::string& defaultText)
{
    const SQLite::Column value = statement.getColumn(column.c_str());
    if (value.isNull()) {
        return defaultText;
    }
    if (value.isBlob()) {
        return BytesToHex(value.getBlob(), static_cast<std::uint32_t>(value.getBytes()));
    }
    return ValueBytes(value);
}

} // namespace Corvane
