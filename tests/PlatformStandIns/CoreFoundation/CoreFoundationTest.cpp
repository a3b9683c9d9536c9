#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Corvane/Common/PlistOwner.h"
#include "PlatformStandIns/CoreFoundation/CoreFoundationApi.h"
#include "PlatformStandIns/PlistBytes.h"
#include "tests/Support/BinaryPlistWriter.h"

namespace {

using Corvane::PlistOwner;

// Wraps a byte string in a new CF data object; the caller owns it and must release it, or the
// live-object checks fail.
CFDataRef DataOf(const std::string& bytes)
{
    return CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}

// Takes the data's length rather than stopping at a terminator, so zero bytes inside the data
// survive.
std::string TextOf(CFDataRef data)
{
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
}

// Each object starts with one reference from its create call, and the CFRetain loop adds a second.
// One round of releases therefore leaves all three alive, and only the second round frees them.
// Constant strings are interned: the same text gives the same pointer, releases do not free it,
// and it is not counted among live objects.
TEST(CoreFoundationTest, ObjectsLiveUntilTheirLastReleaseAndConstantStringsForever)
{
    // Starting from zero means an object leaked earlier in the same process fails here instead of
    // hiding among these three.
    ASSERT_EQ(StandInCFLiveObjectCount(), 0);
    const int64_t number = 42;
    const CFTypeRef objects[] = {CFStringCreateWithCString(nullptr, "text", kCFStringEncodingUTF8),
                                 CFNumberCreate(nullptr, kCFNumberLongLongType, &number),
                                 CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>("abc"), 3)};
    for (const CFTypeRef object : objects) {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(CFRetain(object), object);
    }
    EXPECT_EQ(StandInCFLiveObjectCount(), 3);
    for (const CFTypeRef object : objects)
        CFRelease(object);
    EXPECT_EQ(StandInCFLiveObjectCount(), 3);
    for (const CFTypeRef object : objects)
        CFRelease(object);
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);

    const CFStringRef key = __CFStringMakeConstantString("DeviceName");
    EXPECT_EQ(__CFStringMakeConstantString("DeviceName"), key);
    // Two releases of a constant that was never retained must not free it, as the length read
    // afterwards shows.
    CFRelease(key);
    CFRelease(key);
    EXPECT_EQ(CFStringGetLength(key), 10);
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);
}

struct StringCase {
    const char* utf8;
    CFIndex utf16Length;
    bool ascii;
};

TEST(CoreFoundationTest, StringsCountUtf16UnitsAndConvertOnlyWhenTheyFit)
{
    // The rows cover empty text, plain ASCII, two letters of two UTF-8 bytes but one UTF-16 unit
    // each (7 bytes, 5 units), and "x" followed by a four-byte sequence that takes two UTF-16
    // units, so 3 in all.
    const StringCase cases[] = {{"", 0, true}, {"iPad4,1", 7, true}, {"Grüße", 5, false}, {"x\xF0\x9F\x93\xB7", 3, false}};
    for (const auto& c : cases) {
        const CFStringRef string = CFStringCreateWithCString(nullptr, c.utf8, kCFStringEncodingUTF8);
        ASSERT_NE(string, nullptr) << c.utf8;
        EXPECT_EQ(CFStringGetLength(string), c.utf16Length) << c.utf8;
        // Room for length plus one units must cover the real byte count plus a terminator; for
        // "Grüße" that is 7 + 1 = 8 bytes.
        const CFIndex room = CFStringGetMaximumSizeForEncoding(c.utf16Length + 1, kCFStringEncodingUTF8);
        const CFIndex needed = static_cast<CFIndex>(std::string(c.utf8).size()) + 1;
        EXPECT_GE(room, needed) << c.utf8;

        std::vector<char> buffer(static_cast<size_t>(room));
        // A buffer of exactly the bytes plus terminator succeeds, while one byte less must fail
        // rather than truncate.
        ASSERT_TRUE(CFStringGetCString(string, buffer.data(), needed, kCFStringEncodingUTF8)) << c.utf8;
        EXPECT_STREQ(buffer.data(), c.utf8);
        EXPECT_FALSE(CFStringGetCString(string, buffer.data(), needed - 1, kCFStringEncodingUTF8)) << c.utf8;
        // A buffer of units plus one is enough for ASCII, so the result depends only on whether
        // every character is ASCII.
        EXPECT_EQ(CFStringGetCString(string, buffer.data(), c.utf16Length + 1, kCFStringEncodingASCII), c.ascii)
            << c.utf8;
        CFRelease(string);
    }
    // Malformed UTF-8 and non-ASCII text declared as ASCII both give null, so there is nothing to
    // release.
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "bad \xC3(", kCFStringEncodingUTF8), nullptr);
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "Grüße", kCFStringEncodingASCII), nullptr);
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);
}

TEST(CoreFoundationTest, NumbersGiveTheirValueAsLongLong)
{
    const int64_t values[] = {0, -3600, 1234567890123, INT64_MIN};
    for (const int64_t value : values) {
        const CFNumberRef number = CFNumberCreate(nullptr, kCFNumberLongLongType, &value);
        // Starting at 1 rather than 0 means the zero case proves the value was actually written.
        int64_t read = 1;
        EXPECT_TRUE(CFNumberGetValue(number, kCFNumberLongLongType, &read));
        EXPECT_EQ(read, value);
        CFRelease(number);
    }
}

TEST(CoreFoundationTest, EachObjectTellsItsKindByTypeIdentifier)
{
    const int64_t value = 7;
    const CFTypeRef text = CFStringCreateWithCString(nullptr, "text", kCFStringEncodingUTF8);
    const CFTypeRef number = CFNumberCreate(nullptr, kCFNumberLongLongType, &value);
    const CFTypeRef data = CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(CFGetTypeID(text), CFStringGetTypeID());
    // A constant string reports the string type even though it comes from a different call than
    // the created one.
    EXPECT_EQ(CFGetTypeID(__CFStringMakeConstantString("constant")), CFStringGetTypeID());
    EXPECT_EQ(CFGetTypeID(number), CFNumberGetTypeID());
    EXPECT_NE(CFStringGetTypeID(), CFNumberGetTypeID());
    EXPECT_NE(CFGetTypeID(data), CFStringGetTypeID());
    EXPECT_NE(CFGetTypeID(data), CFNumberGetTypeID());
    // Data must match none of the string, number or boolean identifiers.
    EXPECT_NE(CFGetTypeID(data), CFBooleanGetTypeID());
    for (const CFTypeRef object : {text, number, data})
        CFRelease(object);
}

// A tree with every property-list type, the UIDs of a keyed archive among them.
Corvane::PlistOwner SampleTree()
{
    Corvane::PlistOwner root(plist_new_dict());
    plist_dict_set_item(root.get(), "name", plist_new_string("IMG_0001.JPG"));
    // 5000000000 needs more than 32 bits, and -3600 cast to unsigned stores its 64-bit
    // two's-complement pattern, so a round trip must keep every bit.
    plist_dict_set_item(root.get(), "size", plist_new_uint(5000000000));
    plist_dict_set_item(root.get(), "offset", plist_new_uint(static_cast<uint64_t>(-3600)));
    plist_dict_set_item(root.get(), "ratio", plist_new_real(0.75));
    plist_dict_set_item(root.get(), "deleted", plist_new_bool(1));
    plist_dict_set_item(root.get(), "hidden", plist_new_bool(0));
    plist_dict_set_item(root.get(), "bytes", plist_new_data("\x00\x01\xFF", 3));
    plist_dict_set_item(root.get(), "taken", plist_new_date(500000000, 250000));
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_array_append_item(objects, plist_new_uid(3));
    plist_t nested = plist_new_dict();
    plist_dict_set_item(nested, "LastModified", plist_new_uint(1500000000));
    plist_array_append_item(objects, nested);
    plist_dict_set_item(root.get(), "$objects", objects);
    return root;
}

TEST(CoreFoundationTest, BinaryPropertyListsComeBackAsTheSameXml)
{
    const Corvane::PlistOwner tree = SampleTree();
    const CFDataRef data = DataOf(StandIn::PlistToBinary(tree.get()));

    CFPropertyListFormat format = 0;
    // The error starts as a non-null pointer, so the null check below proves that a successful
    // call writes null.
    CFErrorRef error = reinterpret_cast<CFErrorRef>(&format);
    const CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, 0, &format, &error);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(format, kCFPropertyListBinaryFormat_v1_0);
    EXPECT_EQ(error, nullptr);

    // Constant strings serve as lookup keys; "IMG_0001.JPG" has 12 characters.
    const auto* name = CFDictionaryGetValue(static_cast<CFDictionaryRef>(list), __CFStringMakeConstantString("name"));
    EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(name)), 12);
    const auto* objects = CFDictionaryGetValue(static_cast<CFDictionaryRef>(list), __CFStringMakeConstantString("$objects"));
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(objects)), 3);

    const CFDataRef xml = CFPropertyListCreateXMLData(nullptr, list);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(TextOf(xml), StandIn::PlistToXml(tree.get()));

    // And the XML reads back into the same tree.
    const CFPropertyListRef again = CFPropertyListCreateWithData(nullptr, xml, 0, &format, nullptr);
    // The same format variable is overwritten, now reporting XML; a null error pointer is
    // accepted.
    EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
    const CFDataRef xmlAgain = CFPropertyListCreateXMLData(nullptr, again);
    EXPECT_EQ(TextOf(xmlAgain), TextOf(xml));

    // Only the five created objects are released; the values got from the dictionary belong to
    // their containers.
    for (const CFTypeRef object : {static_cast<CFTypeRef>(data), list, static_cast<CFTypeRef>(xml), again,
                                   static_cast<CFTypeRef>(xmlAgain)})
        CFRelease(object);
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);
}

TEST(CoreFoundationTest, BytesThatAreNoPropertyListGiveNull)
{
    // Plain text, a binary header followed by junk, and empty data each give null, with null
    // format and error pointers accepted.
    for (const std::string& bytes : {std::string("not a plist"), std::string("bplist00\xFF\xFF", 10), std::string()}) {
        const CFDataRef data = DataOf(bytes);
        EXPECT_EQ(CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr), nullptr);
        CFRelease(data);
    }
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);
}

// A binary list of `levels` arrays, each holding the next one twice: a few bytes that libplist
// would expand into 2^levels nodes.
std::string SharedArrays(int levels)
{
    std::string bytes = "bplist00";
    std::string offsets;
    for (int level = 0; level <= levels; ++level) {
        // Offsets are single bytes, so the list must stay under 256 bytes: at 3 bytes per level
        // plus an 8-byte header and a 2-byte last object, up to 81 levels fit, and
        // SharedArrays(26) is 88 bytes.
        offsets += static_cast<char>(bytes.size());
        // Each level but the last refers to object level + 1 twice, so level 0 refers to level 1
        // twice, and so on down to one small leaf.
        bytes += level < levels ? std::string{'\xA2', char(level + 1), char(level + 1)} : std::string("\x10\x01", 2);
    }
    // The offset table starts right after the objects, and its position goes into the trailer's
    // last byte.
    const auto table = static_cast<char>(bytes.size());
    // The trailer records levels + 1 objects, one per level including the leaf.
    bytes += offsets + std::string(6, '\0') + "\x01\x01" + std::string(7, '\0') + char(levels + 1) +
             std::string(15, '\0') + table;
    return bytes;
}

// An array that refers `references` times to one text of a kilobyte, which libplist would copy at
// every reference.
std::string SharedText(std::size_t references)
{
    // The text is stored once and its one reference is repeated, so the bytes stay small while a
    // copying reader would hold 64 × 1024 characters for SharedText(64).
    BinaryPlistWriter list;
    const BinaryPlistWriter::Ref text = list.Ascii(std::string(1024, 't'));
    return list.Bytes(list.Array(std::vector<BinaryPlistWriter::Ref>(references, text)));
}

TEST(CoreFoundationTest, ListsThatWouldAbortOrExpandAreRefused)
{
    const std::vector<std::string> refused = {
        // A UTF-16 key holding a zero: reading it back would abort inside libplist.
        std::string("bplist00\xD1\x01\x02\x62\x00\xE9\x00\x00\x10\x01\x08\x0B\x10", 21) + std::string(6, '\0') +
            "\x01\x01" + std::string(7, '\0') + '\x03' + std::string(15, '\0') + '\x12',
        // A zero byte is no XML; inside a key it would abort libplist the same way.
        std::string("<plist><dict><key>a\0b</key><string>x</string></dict></plist>", 60),
        SharedArrays(26),
        SharedText(64),
    };
    // Each refused input must give null rather than an abort or a huge tree.
    for (const std::string& bytes : refused) {
        const CFDataRef data = DataOf(bytes);
        EXPECT_EQ(CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr), nullptr);
        CFRelease(data);
    }
    // The same arrays a few levels deep, and the text shared a few times, are ordinary lists.
    for (const auto& [bytes, count] : {std::pair{SharedArrays(3), 2}, std::pair{SharedText(4), 4}}) {
        const CFDataRef shallow = DataOf(bytes);
        const CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, shallow, 0, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(list)), count);
        CFRelease(list);
        CFRelease(shallow);
    }
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);
}

TEST(CoreFoundationTest, AZeroCharacterEndsAString)
{
    // ["ab\0cd"] as a binary list.
    const CFDataRef data = DataOf(std::string("bplist00\xA1\x01\x55" "ab\0cd\x08\x0A", 18) + std::string(6, '\0') +
                                  "\x01\x01" + std::string(7, '\0') + '\x02' + std::string(15, '\0') + '\x10');
    const CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    const auto* text = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(list), 0);
    EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(text)), 2);
    CFRelease(list);
    CFRelease(data);
    EXPECT_EQ(StandInCFLiveObjectCount(), 0);
}

}  // namespace
