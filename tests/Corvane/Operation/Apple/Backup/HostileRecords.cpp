#include "tests/Corvane/Operation/Apple/Backup/HostileRecords.h"

#include <vector>

#include "tests/Support/BinaryPlistWriter.h"

namespace Corvane::BackupTests {

namespace {

BinaryPlistWriter::Ref LongKey(BinaryPlistWriter& list, std::uint64_t units, KeyText text)
{
    if (text == KeyText::Ascii)
        return list.Ascii(std::string(units, 'k'));
    return list.Utf16(std::u16string(units, u'k'));
}

// The top dictionary of a keyed archive with the given "$objects" array.
std::string Archive(BinaryPlistWriter& list, BinaryPlistWriter::Ref objects)
{
    return list.Bytes(list.Dictionary({list.Ascii("$objects")}, {objects}));
}

} // namespace

std::string KeySharedByEveryEntry(std::uint64_t entries, std::uint64_t keyUnits, KeyText text)
{
    BinaryPlistWriter list;
    const BinaryPlistWriter::Ref seven = list.Integer(7);
    std::vector<BinaryPlistWriter::Ref> keys(entries + 1, LongKey(list, keyUnits, text));
    keys.front() = list.Ascii("Size");
    const BinaryPlistWriter::Ref file = list.Dictionary(std::move(keys), std::vector(entries + 1, seven));
    return Archive(list, list.Array({file}));
}

std::string DictionarySharedByEveryObject(std::uint64_t references, std::uint64_t keyUnits)
{
    BinaryPlistWriter list;
    const BinaryPlistWriter::Ref seven = list.Integer(7);
    const BinaryPlistWriter::Ref file =
        list.Dictionary({list.Ascii("Size"), LongKey(list, keyUnits, KeyText::Utf16)}, {seven, seven});
    return Archive(list, list.Array(std::vector(references, file)));
}

} // namespace Corvane::BackupTests
