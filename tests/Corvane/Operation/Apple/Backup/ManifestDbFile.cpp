/*
 * Writes Manifest.db files for tests. The constructor creates the Files and Properties tables and
 * prepares one INSERT that every AddRow rebinds; BeginBulk and EndBulk put the rows between them
 * in one transaction. FileRecordArchive builds an NSKeyedArchiver tree with libplist and returns
 * it as binary property list bytes.
 */
#include "tests/Corvane/Operation/Apple/Backup/ManifestDbFile.h"

#include <cstdlib>
#include <memory>

#include <SQLiteCpp/Statement.h>
#include <plist/plist.h>

ManifestDbFile::ManifestDbFile(const std::filesystem::path& path)
    : db_(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
{
    // CREATE TABLE fails on a database that already has these tables, and SQLiteCpp's exec throws
    // on failure, so the path must name a new file.
    db_.exec("CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB)");
    db_.exec("CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB)");
    insert_ = std::make_unique<SQLite::Statement>(
        db_, "INSERT INTO Files (fileID, domain, relativePath, flags, file) VALUES (?, ?, ?, ?, ?)");
}

void ManifestDbFile::BeginBulk() { db_.exec("BEGIN"); }

void ManifestDbFile::EndBulk() { db_.exec("COMMIT"); }

void ManifestDbFile::AddRow(const std::optional<std::string>& fileId, const std::string& domain,
                            const std::string& relativePath, const std::optional<std::string>& archive, int flags)
{
    SQLite::Statement& insert = *insert_;
    insert.reset();
    // clearBindings makes every parameter NULL again, so a missing fileId or archive does not
    // carry over the previous row's value.
    insert.clearBindings();
    if (fileId)
        insert.bind(1, *fileId);
    insert.bind(2, domain);
    insert.bind(3, relativePath);
    insert.bind(4, flags);
    // Bound as a BLOB with its length, so an empty string is stored as an empty BLOB rather than
    // NULL, and zero bytes inside are kept.
    if (archive)
        insert.bind(5, archive->data(), static_cast<int>(archive->size()));
    insert.exec();
}

std::string FileRecordArchive(const std::map<std::string, std::uint64_t>& numbers, const std::string& relativePath)
{
    const std::unique_ptr<void, decltype(&plist_free)> root(plist_new_dict(), &plist_free);
    plist_dict_set_item(root.get(), "$version", plist_new_uint(100000));
    plist_dict_set_item(root.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(1));
    plist_dict_set_item(root.get(), "$top", top);

    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t file = plist_new_dict();
    // UIDs index "$objects": 1 is the file dictionary (named by "$top"), 2 the path string, 3 the
    // class description, so the appends below must stay in this order.
    plist_dict_set_item(file, "$class", plist_new_uid(3));
    plist_dict_set_item(file, "RelativePath", plist_new_uid(2));
    for (const auto& [key, value] : numbers)
        plist_dict_set_item(file, key.c_str(), plist_new_uint(value));
    plist_array_append_item(objects, file);
    plist_array_append_item(objects, plist_new_string(relativePath.c_str()));
    plist_t fileClass = plist_new_dict();
    plist_dict_set_item(fileClass, "$classname", plist_new_string("MBFile"));
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string("MBFile"));
    plist_array_append_item(classes, plist_new_string("NSObject"));
    plist_dict_set_item(fileClass, "$classes", classes);
    plist_array_append_item(objects, fileClass);
    plist_dict_set_item(root.get(), "$objects", objects);

    char* binary = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &binary, &length);
    // plist_to_bin allocates with malloc; the bytes are copied with their length, keeping any zero
    // bytes, before the buffer is freed.
    std::string bytes(binary, length);
    std::free(binary);
    return bytes;
}
