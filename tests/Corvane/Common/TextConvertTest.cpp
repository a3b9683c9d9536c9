/*
 * Tests conversion between UTF-16 and UTF-8 both ways. Broken input must turn into U+FFFD
 * replacement characters, and conversion must stop at the first NUL. A third test covers the ANSI
 * form and null pointers, which give empty text.
 */
#include "Corvane/Common/TextConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using Corvane::Utf8ToWide;
using Corvane::WideToUtf8;

TEST(TextConvert, WideToUtf8)
{
    // The s suffix on the last case keeps the NUL inside the string, so the stop at that NUL must
    // come from WideToUtf8 itself.
    struct Case {
        std::u16string wide;
        std::string utf8;
    } const cases[] = {
        {u"", ""},
        {u"Photos.sqlite", "Photos.sqlite"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        // Unpaired surrogates become U+FFFD each.
        {u"a\xD83D" "b", "a\xEF\xBF\xBD" "b"},
        {u"\xDE00", "\xEF\xBF\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        // The conversion ends at the first NUL.
        {u"ab\0cd"s, "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
}

TEST(TextConvert, Utf8ToWide)
{
    // A sequence that turns out to be invalid, such as an overlong form, an encoded surrogate or a
    // value above U+10FFFF, gives one U+FFFD for each of its bytes; a sequence cut short gives one
    // for the whole piece.
    struct Case {
        std::string utf8;
        std::u16string wide;
    } const cases[] = {
        {"", u""},
        {"DCIM/100APPLE", u"DCIM/100APPLE"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        // Each broken piece becomes one U+FFFD; the byte that broke a sequence starts the next.
        {"\xFF", u"\xFFFD"},
        {"\x80x", u"\xFFFDx"},
        {"\xC3" "A", u"\xFFFD" "A"},
        {"a\xE2\x82", u"a\xFFFD"},
        {"\xC0\xAF", u"\xFFFD\xFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"}, // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"}, // above U+10FFFF
        {"ab\0cd"s, u"ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        // The C-string overload stops at the NUL by itself, so both calls must agree on every
        // case.
        EXPECT_EQ(Utf8ToWide(c.utf8.c_str()), c.wide) << c.utf8;
    }
}

TEST(TextConvert, AnsiAndNullInputs)
{
    EXPECT_EQ(Corvane::WideToAnsi(u"iTunes.exe"), "iTunes.exe");
    EXPECT_EQ(Corvane::WideToMultiByte(nullptr, Corvane::CodePage::Utf8), "");
    // The cast picks the char-pointer overload, so a null pointer gives empty text.
    EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), u"");
}

} // namespace
