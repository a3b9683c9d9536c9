// What an XML record may cost before a parser builds it: nesting, keys of one dictionary and
// length are counted on the text, and markup that readers could split into other elements than
// the ones counted is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Corvane/Common/XmlPlistBounds.h"
#include "tests/Corvane/Operation/Apple/Backup/HostileRecords.h"

using namespace Corvane;
using namespace Corvane::BackupTests;
using namespace std::literals;

namespace {

constexpr std::size_t kDeepestLevels = kMaxPlistNesting - 2;

// `count` copies of `text`.
std::string Times(std::size_t count, const std::string& text)
{
    std::string copies;
    for (std::size_t n = 0; n < count; ++n)
        copies += text;
    return copies;
}

// Arrays nested past the bound, each holding markup that a reader which skips it less far than
// the counted form would take for the end of an array.
std::string DeepBehind(const std::string& hiding)
{
    return "<plist><array>" + Times(kMaxPlistNesting + 8, "<array>" + hiding) + "</array></plist>";
}

struct BoundsCase {
    const char* name;
    std::string xml;
    bool bounded;
};

} // namespace

TEST(XmlPlistBounds, NestingKeysAndLengthAreCountedAndMarkupThatReadersSplitApartIsRefused)
{
    const std::string deepWithinLength = XmlNestedArrays(XmlNestingWithinLength());
    ASSERT_LE(deepWithinLength.size(), kMaxXmlPlistBytes);
    const std::vector<BoundsCase> cases = {
        {"a small archive", XmlSmallDictionaries(2), true},
        {"nesting at the bound", XmlNestedArrays(kDeepestLevels), true},
        {"nesting one level past it", XmlNestedArrays(kDeepestLevels + 1), false},
        {"200,000 levels", XmlNestedArrays(200000), false},
        {"as many levels as the length allows", deepWithinLength, false},
        {"keys at the bound", XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary - 1), true},
        {"one key past it", XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary), false},
        // libplist takes "<key\0>" for a key tag.
        {"keys past it in tags with a zero byte", XmlDictionaryOfKeys(kMaxXmlPlistKeysPerDictionary, "key\0"sv), false},
        {"a zero byte in a text", "<plist><string>a\0b</string></plist>"s, false},
        {"a zero byte after the list", "<plist/>\0"s, false},
        {"keys of many dictionaries", XmlSmallDictionaries(kMaxXmlPlistKeysPerDictionary * 4), true},
        {"keys in an array", "<plist><array>" + Times(kMaxXmlPlistKeysPerDictionary * 2, "<key>a</key>") + "</array></plist>",
         true},
        {"longer than the bound", XmlSmallDictionaries(kMaxXmlPlistBytes / 40), false},
        {"empty and spaced tags", "\n <plist version='1.0'><dict ><key/><array/></dict ></plist>", true},
        {"leading text", "x<plist/>", false},
        {"no markup", "not a property list at all", false},
        {"nothing", "", false},
        {"end tags in a comment", DeepBehind("<!-- </array> -->"), false},
        {"end tags in CDATA", DeepBehind("<![CDATA[</array>]]>"), false},
        {"end tags in a processing instruction", DeepBehind("<?x </array> ?>"), false},
        {"an end tag behind a quoted '>'", DeepBehind("<string a=\"></array>\"/>"), false},
        {"a '<' inside a tag", DeepBehind("<string </array>"), false},
        {"end tags inside a text element", DeepBehind("<string></array></string>"), false},
        {"an end tag of another element", DeepBehind("</dict>"), false},
        {"a DOCTYPE with an internal subset", "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><array/></plist>", false},
        {"a DOCTYPE after the first element", "<plist><!DOCTYPE plist><array/></plist>", false},
        {"a tag without an end", "<plist><array", false},
    };
    for (const BoundsCase& c : cases)
        EXPECT_EQ(IsBoundedXmlPlist(c.xml), c.bounded) << c.name;
}
