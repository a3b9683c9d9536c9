/*
 * Reads file metadata from a keyed-archive property list given as XML text, using libplist. The
 * text is parsed into a tree owned by a PlistOwner. Each dictionary in the root's "$objects" array
 * is then searched for the known unsigned keys. A key found with an unsigned value is narrowed
 * into the matching ManifestEntry field.
 */
#include "Corvane/Operation/Apple/Backup/EntryArchive.h"

#include <cstdint>
#include <limits>
#include <memory>

#include <plist/plist.h>

#include "Corvane/Common/PlistOwner.h"

namespace Corvane {

namespace {

bool ReadUnsigned(plist_t dictionary, const char* key, std::uint64_t& value)
{
    plist_t node = plist_dict_get_item(dictionary, key);
    // Only PLIST_UINT nodes count, so a key of any other type reads as absent.
    if (node == nullptr || plist_get_node_type(node) != PLIST_UINT)
        return false;
    plist_get_uint_val(node, &value);
    return true;
}

// Stores the low bits of an archived number that the entry keeps narrower than 64 bits.
template <typename Field>
void CopyUnsigned(plist_t dictionary, const char* key, Field& field)
{
    std::uint64_t value = 0;
    if (ReadUnsigned(dictionary, key, value))
        field = static_cast<Field>(value);
}

void CopyFileFields(plist_t dictionary, ManifestEntry& entry)
{
    CopyUnsigned(dictionary, "Size", entry.size);
    CopyUnsigned(dictionary, "Birth", entry.birth);
    CopyUnsigned(dictionary, "LastModified", entry.lastModified);
    CopyUnsigned(dictionary, "GroupID", entry.groupId);
    CopyUnsigned(dictionary, "UserID", entry.userId);
    CopyUnsigned(dictionary, "InodeNumber", entry.inodeNumber);
    CopyUnsigned(dictionary, "LastStatusChange", entry.lastStatusChange);
    CopyUnsigned(dictionary, "Mode", entry.mode);
    CopyUnsigned(dictionary, "ProtectionClass", entry.protectionClass);
}

} // namespace

void ReadEntryArchive(ManifestEntry& entry, const char* xml, std::size_t count)
{
    // plist_from_xml takes a 32-bit length, so longer text is refused rather than cut.
    if (xml == nullptr || count == 0 || count > std::numeric_limits<std::uint32_t>::max())
        return;
    plist_t parsed = nullptr;
    // The return code is not checked; the root's presence and type are tested instead.
    plist_from_xml(xml, static_cast<std::uint32_t>(count), &parsed);
    const PlistOwner root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return;
    plist_t objects = plist_dict_get_item(root.get(), "$objects");
    if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY)
        return;
    const std::uint32_t objectCount = plist_array_get_size(objects);
    for (std::uint32_t index = 0; index < objectCount; ++index) {
        plist_t object = plist_array_get_item(objects, index);
        if (object != nullptr && plist_get_node_type(object) == PLIST_DICT)
            CopyFileFields(object, entry);
    }
}

} // namespace Corvane
