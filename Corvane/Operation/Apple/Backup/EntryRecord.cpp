#include "Corvane/Operation/Apple/Backup/EntryRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Corvane/Common/BinaryPlist.h"
#include "Corvane/Common/PlistTreeBounds.h"
#include "Corvane/Common/XmlPlistBounds.h"
#include "Corvane/Operation/Apple/Backup/ArchiveXml.h"
#include "Corvane/Operation/Apple/Backup/EntryArchive.h"

namespace Corvane {

namespace {

using Kind = BinaryPlist::Kind;
constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

// The names the reader looks for: the archived numbers the entry keeps, numbered as StoreField
// stores them, then the top dictionary's key of the archive's objects.
constexpr std::array<std::string_view, 10> kNames = {"Size",   "Birth",       "LastModified",     "GroupID",
                                                     "UserID", "InodeNumber", "LastStatusChange", "Mode",
                                                     "ProtectionClass", "$objects"};
constexpr std::size_t kFieldCount = 9;
constexpr std::size_t kObjectsName = 9;
constexpr std::size_t kNoName = kNames.size();

// Stores the low bits of an archived number that the entry keeps narrower than 64 bits.
template <typename Field>
void Store(std::uint64_t value, Field& field)
{
    field = static_cast<Field>(value);
}

void StoreField(std::size_t field, std::uint64_t value, ManifestEntry& entry)
{
    switch (field) {
    case 0: Store(value, entry.size); break;
    case 1: Store(value, entry.birth); break;
    case 2: Store(value, entry.lastModified); break;
    case 3: Store(value, entry.groupId); break;
    case 4: Store(value, entry.userId); break;
    case 5: Store(value, entry.inodeNumber); break;
    case 6: Store(value, entry.lastStatusChange); break;
    case 7: Store(value, entry.mode); break;
    default: Store(value, entry.protectionClass); break;
    }
}

class ArchiveReader {
public:
    explicit ArchiveReader(const BinaryPlist& list)
        : list_(list), names_(static_cast<std::size_t>(list.ObjectCount()), kUnread)
    {
    }

    // Every dictionary of the top dictionary's "$objects" array, in order, a later one overriding
    // an earlier one.
    void CopyFields(ManifestEntry& entry)
    {
        BinaryPlist::Object top;
        BinaryPlist::Object objects;
        const std::uint64_t objectsIndex = list_.Read(list_.TopObject(), top) ? LastValueOf(top, kObjectsName) : kNone;
        if (objectsIndex == kNone || !list_.Read(objectsIndex, objects) || objects.kind != Kind::Array)
            return;
        for (std::uint64_t position = 0; position < objects.count; ++position) {
            std::uint64_t index = 0;
            BinaryPlist::Object object;
            if (list_.Reference(objects, position, index) && list_.Read(index, object))
                CopyFileFields(object, entry);
        }
    }

private:
    static constexpr std::uint8_t kUnread = 0xFF;

    // A key given twice counts with its last value, as a dictionary built from the list keeps it.
    std::uint64_t LastValueOf(const BinaryPlist::Object& dictionary, std::size_t name)
    {
        std::uint64_t found = kNone;
        if (dictionary.kind != Kind::Dictionary)
            return found;
        for (std::uint64_t position = 0; position < dictionary.count; ++position) {
            if (NameAt(dictionary, position) == name)
                list_.Reference(dictionary, dictionary.count + position, found);
        }
        return found;
    }

    void CopyFileFields(const BinaryPlist::Object& dictionary, ManifestEntry& entry)
    {
        if (dictionary.kind != Kind::Dictionary)
            return;
        std::array<std::uint64_t, kFieldCount> values;
        values.fill(kNone);
        for (std::uint64_t position = 0; position < dictionary.count; ++position) {
            const std::size_t name = NameAt(dictionary, position);
            if (name < kFieldCount)
                list_.Reference(dictionary, dictionary.count + position, values[name]);
        }
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            BinaryPlist::Object value;
            if (values[field] != kNone && list_.Read(values[field], value) && value.kind == Kind::Integer)
                StoreField(field, BinaryPlist::Number(value), entry);
        }
    }

    // Which of kNames the key at `position` spells, or kNoName. A key's text is read once, however
    // many dictionaries, or references to one dictionary, use it.
    std::size_t NameAt(const BinaryPlist::Object& dictionary, std::uint64_t position)
    {
        std::uint64_t index = 0;
        if (!list_.Reference(dictionary, position, index))
            return kNoName;
        std::uint8_t& name = names_[static_cast<std::size_t>(index)];
        if (name == kUnread)
            name = static_cast<std::uint8_t>(NameOf(index));
        return name;
    }

    // The key's text as libplist gives it; the list has been checked, so every key is a string.
    std::size_t NameOf(std::uint64_t index)
    {
        BinaryPlist::Object key;
        if (!list_.Read(index, key))
            return kNoName;
        text_.clear();
        BinaryPlist::AppendText(key, text_);
        return static_cast<std::size_t>(std::find(kNames.begin(), kNames.end(), text_) - kNames.begin());
    }

    const BinaryPlist& list_;
    // Per object: the name NameOf found for it as a key, or kUnread.
    std::vector<std::uint8_t> names_;
    std::string text_;
};

} // namespace

void ReadEntryRecord(ManifestEntry& entry, std::string_view record)
{
    if (!record.starts_with(kBinaryMagic)) {
        if (!IsBoundedXmlPlist(record))
            return;
        const std::string xml = BinaryPlistToXml(record);
        ReadEntryArchive(entry, xml.data(), xml.size());
        return;
    }
    BinaryPlist list;
    if (list.Open(record) && IsBoundedPlistTree(list))
        ArchiveReader(list).CopyFields(entry);
}

} // namespace Corvane
