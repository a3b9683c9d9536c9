/*
 * Encodes one BackupFile as a binary keyed archive of an MBFile object. The $objects array is
 * built in a fixed order: "$null", then the record, its relative path and its class. The record
 * and the top-level root refer to these positions by UID, so the index constants must match that
 * order.
 */
#include "PlatformStandIns/BackupWriter/FileRecordArchive.h"

#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "PlatformStandIns/PlistBytes.h"

namespace StandIn {

namespace {

// Positions in "$objects"; a keyed archive refers to its objects by these.
constexpr std::uint64_t kRecordIndex = 1;
constexpr std::uint64_t kRelativePathIndex = 2;
constexpr std::uint64_t kClassIndex = 3;

void SetUnsigned(plist_t dict, const char* key, std::uint64_t value)
{
    SetItem(dict, key, Corvane::PlistOwner(plist_new_uint(value)));
}

Corvane::PlistOwner MakeRecord(const BackupFile& file)
{
    Corvane::PlistOwner record(plist_new_dict());
    plist_t dict = record.get();
    // The record names its class and its path by UID into $objects rather than holding them
    // inline.
    SetItem(dict, "$class", Corvane::PlistOwner(plist_new_uid(kClassIndex)));
    SetUnsigned(dict, "Size", file.size);
    SetUnsigned(dict, "LastModified", file.lastModified);
    SetUnsigned(dict, "Birth", file.birth);
    SetUnsigned(dict, "LastStatusChange", file.lastStatusChange);
    SetUnsigned(dict, "Mode", file.mode);
    // Owner, group and protection class come from the constants, not from the host file; folders
    // get class 0 and files class 3.
    SetUnsigned(dict, "UserID", kMobileUserId);
    SetUnsigned(dict, "GroupID", kMobileGroupId);
    SetUnsigned(dict, "InodeNumber", file.inode);
    SetUnsigned(dict, "ProtectionClass", file.isFolder ? kFolderProtectionClass : kFileProtectionClass);
    SetUnsigned(dict, "Flags", 0);
    SetItem(dict, "RelativePath", Corvane::PlistOwner(plist_new_uid(kRelativePathIndex)));
    return record;
}

Corvane::PlistOwner MakeClass()
{
    Corvane::PlistOwner classInfo(plist_new_dict());
    SetString(classInfo.get(), "$classname", "MBFile");
    Corvane::PlistOwner classes(plist_new_array());
    plist_array_append_item(classes.get(), plist_new_string("MBFile"));
    plist_array_append_item(classes.get(), plist_new_string("NSObject"));
    SetItem(classInfo.get(), "$classes", std::move(classes));
    return classInfo;
}

} // namespace

std::string ArchiveFileRecord(const BackupFile& file)
{
    Corvane::PlistOwner objects(plist_new_array());
    plist_array_append_item(objects.get(), plist_new_string("$null"));
    // The appends must stay in index order: the record at 1, the path at 2 and the class at 3.
    plist_array_append_item(objects.get(), MakeRecord(file).release());
    plist_array_append_item(objects.get(), plist_new_string(file.relativePath.c_str()));
    plist_array_append_item(objects.get(), MakeClass().release());

    Corvane::PlistOwner top(plist_new_dict());
    // root points at index 1, the MBFile record.
    SetItem(top.get(), "root", Corvane::PlistOwner(plist_new_uid(kRecordIndex)));

    Corvane::PlistOwner archive(plist_new_dict());
    SetUnsigned(archive.get(), "$version", 100000);
    SetString(archive.get(), "$archiver", "NSKeyedArchiver");
    SetItem(archive.get(), "$top", std::move(top));
    SetItem(archive.get(), "$objects", std::move(objects));
    // The archive is returned as binary property-list bytes held in a string.
    return StandIn::PlistToBinary(archive.get());
}

} // namespace StandIn
