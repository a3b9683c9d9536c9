// Manifest.db records read in place give every entry exactly the fields that the XML road through
// CoreFoundation gives, on records of every shape a backup may hold, damaged ones included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <plist/plist.h>

#include "Corvane/Common/XmlPlistBounds.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Apple/Backup/EntryRecord.h"
#include "tests/Corvane/Operation/Apple/Backup/BackupFolder.h"
#include "tests/Corvane/Operation/Apple/Backup/CoreFoundationStandIn.h"
#include "tests/Corvane/Operation/Apple/Backup/HostileRecords.h"
#include "tests/Corvane/Operation/Apple/Backup/ManifestDbFile.h"
#include "tests/Corvane/Operation/Apple/Backup/ManifestThroughXml.h"
#include "tests/Support/BinaryPlistWriter.h"

using namespace Corvane;
using namespace Corvane::BackupTests;
using namespace std::literals;

namespace {

// Turns each pair of hex digits into one byte; an odd last digit is ignored, since a pair needs at
// + 1 within the text.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

std::string AsXml(const std::string& binary)
{
    plist_t root = nullptr;
    // libplist parses the binary list into a tree, which owner frees, and writes it back out as
    // XML text.
    plist_from_bin(binary.data(), static_cast<std::uint32_t>(binary.size()), &root);
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    const std::string text(xml, length);
    std::free(xml);
    return text;
}

// A binary list by hand (libplist writes every container once per place it appears): a top
// dictionary whose "$objects" array refers `count` times to one file dictionary {"Size": 7}.
std::string RepeatedDictionaryArchive(std::uint32_t count)
{
    BinaryPlistWriter list;
    const BinaryPlistWriter::Ref file = list.Dictionary({list.Ascii("Size")}, {list.Integer(7)});
    // The array lists the same Ref count times, so the file dictionary is stored once however
    // large count is.
    return list.Bytes(list.Dictionary({list.Ascii("$objects")}, {list.Array(std::vector(count, file))}));
}

// "$objects" holds a file dictionary {"Size": 9} and arrays nested `depth` deep.
std::string NestedArchive(int depth)
{
    const std::unique_ptr<void, decltype(&plist_free)> root(plist_new_dict(), &plist_free);
    plist_t objects = plist_new_array();
    plist_t file = plist_new_dict();
    plist_dict_set_item(file, "Size", plist_new_uint(9));
    plist_array_append_item(objects, file);
    plist_t nested = plist_new_uint(1);
    // Each pass wraps the previous node in a new array, so after depth passes the integer 1 lies
    // inside depth arrays.
    for (int level = 0; level < depth; ++level) {
        plist_t array = plist_new_array();
        plist_array_append_item(array, nested);
        nested = array;
    }
    plist_array_append_item(objects, nested);
    plist_dict_set_item(root.get(), "$objects", objects);
    char* binary = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &binary, &length);
    const std::string bytes(binary, length);
    std::free(binary);
    return bytes;
}

// name is both the row's relativePath and the label printed when a case fails.
struct RecordCase {
    const char* name;
    std::string record;
};

std::vector<RecordCase> RecordCases()
{
    // Values a device would write; InodeNumber 4000000001 is above 2^31 and is checked on its own
    // after the comparison.
    const std::string device = FileRecordArchive({{"Size", 123456}, {"LastModified", 1600000000}, {"Birth", 1500000000},
                                                  {"LastStatusChange", 1600000100}, {"Mode", 0100644},
                                                  {"UserID", 501}, {"GroupID", 501}, {"InodeNumber", 4000000001},
                                                  {"ProtectionClass", 3}, {"Flags", 0}});
    // The checks after the comparison refer to these cases by index: 0 is the device's record, 7
    // the 16-byte integers, 8 the numbers wider than their fields, 10 the XML copy, and 15 to 28
    // the shared, nested and bounded cases in order.
    return {
        {"a device's record", device},
        {"missing keys", FileRecordArchive({{"Mode", 040755}, {"UserID", 0}})},
        {"no keys", FileRecordArchive({})},
        {"1-byte integers", FileRecordArchive({{"Size", 0x7F}, {"ProtectionClass", 4}})},
        {"2-byte integers", FileRecordArchive({{"Size", 0x7FFF}, {"Mode", 0xA1FF}})},
        {"4-byte integers", FileRecordArchive({{"Size", 0x7FFFFFFF}, {"InodeNumber", 0xFFFFFFFF}})},
        {"8-byte integers", FileRecordArchive({{"Size", 0x7FFFFFFFFFFFFFFF}, {"Birth", 0x123456789}})},
        {"16-byte integers", FileRecordArchive({{"Size", 0xFFFFFFFFFFFFFFFF}, {"UserID", 0x8000000000000001}})},
        {"numbers wider than their fields", FileRecordArchive({{"Mode", 0x12345}, {"ProtectionClass", 0x1FF}})},
        {"not a property list", "not a property list at all"},
        {"XML", AsXml(device)},
        {"empty", ""},
        {"cut short", device.substr(0, device.size() / 2)},
        {"a UTF-16 string with a zero", FromHex("62706c6973743030d1010258246f626a65637473a1036200e90000080b1416"
                                                "000000000000010100000000000000040000000000000000000000000000001b")},
        {"a UTF-16 key with a zero", FromHex("62706c6973743030d101026200e900001001080b10000000000000010100000000"
                                             "0000000300000000000000000000000000000012")},
        {"one dictionary referred to 100,000 times", RepeatedDictionaryArchive(100000)},
        {"nesting CoreFoundation takes", NestedArchive(500)},
        {"nesting too deep to take", NestedArchive(600)},
        {"a key shared by a few entries", KeySharedByEveryEntry(3, 40)},
        {"a long key shared by every entry", KeySharedByEveryEntry(4096, 4096)},
        {"a long ASCII key shared by every entry", KeySharedByEveryEntry(4096, 4096, KeyText::Ascii)},
        {"a file dictionary with a long key shared by every object", DictionarySharedByEveryObject(4096, 4096)},
        {"XML nesting deeper than a stack", XmlNestedArrays(200000)},
        {"XML nesting at the bound", XmlNestedArrays(kMaxPlistNesting - 2)},
        {"XML nesting past the bound within the length", XmlNestedArrays(XmlNestingWithinLength())},
        {"an XML dictionary of keys at the bound", XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary - 1)},
        {"an XML dictionary of one key more", XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary)},
        {"XML of many small dictionaries", XmlSmallDictionaries(1000)},
        {"XML longer than the bound", XmlSmallDictionaries(kMaxXmlPlistBytes / 40)},
    };
}

} // namespace

TEST(ManifestRecordRoads, ReadingInPlaceGivesWhatTheXmlRoadGives)
{
    const CoreFoundationStandIn coreFoundation;
    BackupFolder folder;
    const std::vector<RecordCase> cases = RecordCases();
    {
        // The inner block ends the writer's connection before the file is opened again read-only.
        ManifestDbFile file(folder.Path() / "Manifest.db");
        for (std::size_t i = 0; i < cases.size(); ++i) {
            char fileId[41];
            // "%040zx" writes the case index as 40 zero-padded hex digits, so case 12 gives 39
            // zeros followed by c; every row thus has a valid identifier and the rows stay in case
            // order, and fileId holds the 40 digits plus the terminator.
            std::snprintf(fileId, sizeof fileId, "%040zx", i);
            file.AddRow(std::string(fileId), "HomeDomain", cases[i].name, cases[i].record);
        }
    }
    SQLite::Database db((folder.Path() / "Manifest.db").string(), SQLite::OPEN_READONLY);
    BackupManifest manifest;
    ASSERT_TRUE(manifest.ReadManifestDb(db));
    // The XML road reads the same file on its own, so the two entry lists line up row by row.
    const std::vector<ManifestEntry> throughXml = ReadManifestDbThroughXml(folder.Path() / "Manifest.db");
    ASSERT_EQ(manifest.entries.size(), cases.size());
    ASSERT_EQ(throughXml.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(EntryFields(manifest.entries[i]), EntryFields(throughXml[i])) << cases[i].name;
    // The records are read at all, not merely read alike.
    EXPECT_EQ(manifest.entries[0].size, 123456u);
    EXPECT_EQ(manifest.entries[0].inodeNumber, 4000000001u);
    // The full unsigned 64-bit value survives.
    EXPECT_EQ(manifest.entries[7].size, 0xFFFFFFFFFFFFFFFFu);
    // Mode keeps the low 16 bits: 0x12345 becomes 0x2345.
    EXPECT_EQ(manifest.entries[8].mode, 0x2345);
    // The XML copy of the device's record gives the same Size as the binary one.
    EXPECT_EQ(manifest.entries[10].size, 123456u);
    // 100,000 references to one dictionary are still read, giving Size 7.
    EXPECT_EQ(manifest.entries[15].size, 7u);
    // Nesting 500 deep is read; 600 deep, at entry 17, is not.
    EXPECT_EQ(manifest.entries[16].size, 9u);
    EXPECT_EQ(manifest.entries[17].size, 0u);
    // A short key shared by three entries is read; the 4096-unit key shared by 4096 entries, at
    // entry 19, is not.
    EXPECT_EQ(manifest.entries[18].size, 7u);
    EXPECT_EQ(manifest.entries[19].size, 0u);
    // XML nested 200,000 deep is refused.
    EXPECT_EQ(manifest.entries[22].size, 0u);
    // kMaxPlistNesting - 2 levels put the deepest node at levels + 2 = kMaxPlistNesting, just at
    // the bound, and it is read.
    EXPECT_EQ(manifest.entries[23].size, 7u);
    // Nesting that fits the byte bound but passes the depth bound is still refused.
    EXPECT_EQ(manifest.entries[24].size, 0u);
    // Size plus kMaxXmlPlistKeysPerDictionary - 1 keys is exactly the bound and is read; one key
    // more, at entry 26, is not.
    EXPECT_EQ(manifest.entries[25].size, 7u);
    EXPECT_EQ(manifest.entries[26].size, 0u);
    EXPECT_EQ(manifest.entries[27].size, 7u);
    // kMaxXmlPlistBytes / 40 dictionaries of 48 bytes each come to about 1.2 times the byte bound,
    // so the record is refused.
    EXPECT_EQ(manifest.entries[28].size, 0u);
}

namespace {

// g_parse keeps the bound parse function so CountedParse can forward to it after counting the
// call; both are globals because a plain function pointer carries no state.
CFPropertyListRef (*g_parse)(CFAllocatorRef, CFDataRef, CFOptionFlags, CFPropertyListFormat*, CFErrorRef*) = nullptr;
int g_parses = 0;

CFPropertyListRef CountedParse(CFAllocatorRef allocator, CFDataRef data, CFOptionFlags options,
                               CFPropertyListFormat* format, CFErrorRef* error)
{
    ++g_parses;
    return g_parse(allocator, data, options, format, error);
}

} // namespace

// What the real CoreFoundation would make of a hostile XML record is not known, so the engine
// refuses it before CoreFoundation sees it.
TEST(ManifestRecordRoads, AnXmlRecordBeyondTheBoundsNeverReachesCoreFoundation)
{
    const CoreFoundationStandIn coreFoundation;
    // Saved before replacing; CoreFoundationStandIn's destructor puts back the table it saved at
    // construction, which also removes CountedParse.
    g_parse = AppleApi.CFPropertyListCreateWithData;
    AppleApi.CFPropertyListCreateWithData = &CountedParse;
    // g_parses is global, so it is reset here.
    g_parses = 0;
    // Each record breaks one bound: nesting one level past kMaxPlistNesting, the deepest nesting
    // that fits the byte bound, one key too many, the same with a key tag whose name ends in a
    // zero byte (the sv literal keeps it), and too many bytes.
    for (const std::string& record : {XmlNestedArrays(kMaxPlistNesting - 1), XmlNestedArrays(XmlNestingWithinLength()),
                                      XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary),
                                      XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary, "key\0"sv),
                                      XmlSmallDictionaries(kMaxXmlPlistBytes / 40)}) {
        ManifestEntry entry;
        ReadEntryRecord(entry, record);
        EXPECT_EQ(entry.size, 0u);
    }
    // None of them reached the parse function.
    EXPECT_EQ(g_parses, 0);
    ManifestEntry entry;
    ReadEntryRecord(entry, XmlSmallDictionaries(2));
    EXPECT_EQ(entry.size, 7u);
    // A record within the bounds is parsed exactly once.
    EXPECT_EQ(g_parses, 1);
}
