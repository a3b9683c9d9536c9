/*
 * Builds the records declared in the header. The binary ones go through BinaryPlistWriter, where
 * one Ref may be listed any number of times, so one long key or one dictionary is written once and
 * referred to from many places; the XML ones are text inside the frame libplist writes.
 * XmlNestingWithinLength measures XmlNestedArrays' own output to find how deep it can nest within
 * kMaxXmlPlistBytes.
 */
#include "tests/Corvane/Operation/Apple/Backup/HostileRecords.h"

#include <string_view>
#include <vector>

#include "Corvane/Common/XmlPlistBounds.h"
#include "tests/Support/BinaryPlistWriter.h"

namespace Corvane::BackupTests {

namespace {

// Each unit is one letter 'k': one byte in ASCII, two in UTF-16, so the key's stored text is units
// or 2 × units bytes.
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

// The XML keyed archive whose "$objects" array holds the given elements, as libplist writes it.
std::string XmlArchive(const std::string& objects)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict><key>$objects</key><array>" +
           objects + "</array></dict>\n</plist>\n";
}

constexpr std::string_view kSmallFile = "<dict><key>Size</key><integer>7</integer></dict>";

} // namespace

std::string KeySharedByEveryEntry(std::uint64_t entries, std::uint64_t keyUnits, KeyText text)
{
    BinaryPlistWriter list;
    const BinaryPlistWriter::Ref seven = list.Integer(7);
    // All entries + 1 key slots hold the same Ref, so the long key is stored once; the first slot
    // then becomes "Size", the one key a reader looks for.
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
    // The array repeats one Ref, so every element is the same two-entry dictionary.
    return Archive(list, list.Array(std::vector(references, file)));
}

std::string XmlNestedArrays(std::size_t levels)
{
    std::string nested;
    for (std::size_t level = 0; level < levels; ++level)
        nested += "<array>";
    nested += "<integer>1</integer>";
    for (std::size_t level = 0; level < levels; ++level)
        nested += "</array>";
    // kSmallFile comes first so the record holds a file dictionary; the nesting sits beside it as
    // a second element.
    return XmlArchive(std::string(kSmallFile) + nested);
}

std::size_t XmlNestingWithinLength()
{
    const std::size_t unnested = XmlNestedArrays(0).size();
    // Each level adds "<array>" and "</array>", 15 bytes; the bytes left under the bound divided
    // by that, rounded down, give the most levels that still fit.
    return (kMaxXmlPlistBytes - unnested) / (XmlNestedArrays(1).size() - unnested);
}

std::string XmlDictionaryOfKeys(std::size_t keys, std::string_view keyTag)
{
    const std::string start = "<" + std::string(keyTag) + ">";
    const std::string end = "</" + std::string(keyTag) + ">";
    std::string file = "<dict>" + start + "Size" + end + "<integer>7</integer>";
    for (std::size_t key = 0; key < keys; ++key)
        file += start + "k" + std::to_string(key) + end + "<integer>7</integer>";
    return XmlArchive(file + "</dict>");
}

std::string XmlSmallDictionaries(std::size_t count)
{
    std::string files;
    files.reserve(count * kSmallFile.size());
    for (std::size_t file = 0; file < count; ++file)
        files += kSmallFile;
    return XmlArchive(files);
}

} // namespace Corvane::BackupTests
