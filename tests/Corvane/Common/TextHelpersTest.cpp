/*
 * Tests the text helpers: trimming, lowercasing, case-insensitive suffix and substring tests,
 * in-place replacement, and hex output. Most cases run through both the narrow and the wide form,
 * made by widening each byte to one char16_t, so both forms must give the same answers.
 */
#include "Corvane/Common/TextHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Corvane;

TEST(TextHelpers, Trim)
{
    struct Case {
        std::string text;
        std::string trimmed;
    } const cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"  a b \r\n", "a b"},
        {"\fa\t", "\fa"}, // form feed and vertical tab are not blanks
        {"\va\v", "\va\v"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        // Only space, tab, CR and LF are trimmed, and only at the two ends.
        EXPECT_EQ(TrimA(c.text), c.trimmed) << c.text;
        // Widening byte by byte puts each case, unchanged, through the wide form.
        const std::u16string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(TrimW(wide), std::u16string(c.trimmed.begin(), c.trimmed.end())) << c.text;
    }
    EXPECT_EQ(TrimW(u"\u00A0x\u00A0"), u"\u00A0x\u00A0"); // a non-ASCII space is no blank
}

TEST(TextHelpers, ToLower)
{
    // Only the letters change; digits, the underscore and the dot stay as they are.
    EXPECT_EQ(ToLowerA("IMG_0001.JPG"), "img_0001.jpg");
    EXPECT_EQ(ToLowerW(u"IMG_0001.JPG"), u"img_0001.jpg");
    // Surrogate halves are never folded one by one.
    EXPECT_EQ(ToLowerW(u"A\U0001F600"), u"a\U0001F600");
}

TEST(TextHelpers, EndsWithNoCase)
{
    struct Case {
        std::string text;
        std::string suffix;
        bool expected;
    } const cases[] = {
        {"movie.MOV", ".mov", true},
        {"MOVIE.mov", ".MOV", true},
        {"", "", true},
        {"x", "", false},
        {"movie.mp4", ".mov", false},
        {"ov", ".mov", false}, // shorter than the suffix
    };
    // An empty suffix matches an empty text but not the text "x", and a text shorter than the
    // suffix never matches.
    for (const auto& c : cases) {
        EXPECT_EQ(EndsWithNoCaseA(c.text, c.suffix), c.expected) << c.text << " / " << c.suffix;
        const std::u16string text(c.text.begin(), c.text.end());
        const std::u16string suffix(c.suffix.begin(), c.suffix.end());
        EXPECT_EQ(EndsWithNoCaseW(text, suffix), c.expected) << c.text << " / " << c.suffix;
    }
}

TEST(TextHelpers, ContainsNoCase)
{
    struct Case {
        std::string text;
        std::string part;
        bool expected;
    } const cases[] = {
        {"anything", "", true},
        {"", "", true},
        {"", "a", false},
        {"/DCIM/100APPLE", "dcim", true},
        {"/var/Mobile/Media", "MOBILE/media", true},
        {"Photos.sqlite", "photos.db", false},
        {"caf\xC3\xA9", "CAF\xC3\xA9", true},
    };
    // An empty part is found in any text, even an empty one. In the last case the bytes after
    // "caf" are the same in both texts, so only the ASCII letters need folding.
    for (const auto& c : cases) {
        EXPECT_EQ(ContainsNoCase(c.text, c.part), c.expected) << c.text << " / " << c.part;
        const std::u16string text(c.text.begin(), c.text.end());
        const std::u16string part(c.part.begin(), c.part.end());
        EXPECT_EQ(ContainsNoCaseW(text, part), c.expected) << c.text << " / " << c.part;
    }
}

TEST(TextHelpers, ReplaceAllW)
{
    struct Case {
        std::u16string text;
        std::u16string find;
        std::u16string replacement;
        std::u16string expected;
    } const cases[] = {
        {u"aa", u"a", u"aa", u"aaaa"},
        {u"Camera_Roll_", u"_", u" ", u"Camera Roll "},
        {u"abcabc", u"bc", u"", u"aa"},
        {u"none", u"x", u"y", u"none"},
        {u"text", u"", u"y", u"text"},
    };
    // Each case is copied, because ReplaceAllW changes its text in place and the cases are const.
    for (auto c : cases) {
        // Replacing "a" with "aa" must give "aaaa", so the scan must go on after each replacement
        // rather than find the new "a" again. An empty find leaves the text as it was.
        ReplaceAllW(c.text, c.find, c.replacement);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TextHelpers, BytesToHex)
{
    const std::uint8_t twoBytes[] = {0x00, 0xAB};
    // Hex letters are uppercase; a null pointer with zero length gives an empty text.
    EXPECT_EQ(BytesToHex(twoBytes, 2), "00AB");
    EXPECT_EQ(BytesToHex(nullptr, 0), "");

    // Blobs and manifest strings reach 65,534 bytes; every byte must come out.
    std::vector<std::uint8_t> large(65534);
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<std::uint8_t>(i * 7);
    }
    const auto hex = BytesToHex(large.data(), static_cast<std::uint32_t>(large.size()));
    // Two characters per byte: 65534 bytes give 131068 characters.
    ASSERT_EQ(hex.size(), large.size() * 2);
    EXPECT_EQ(hex.substr(0, 8), "00070E15");
    EXPECT_EQ(hex.substr(hex.size() - 4), "E4EB"); // the low bytes of 65532*7 and 65533*7
}

TEST(TextHelpers, DigestToHexW)
{
    std::array<std::uint8_t, 20> digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // The cast wraps the last four values, so 0xF0 + 16 becomes 0x00, which gives the trailing
        // 00010203.
        digest[i] = static_cast<std::uint8_t>(0xF0 + i);
    }
    // A first byte of 0x0A checks that the leading zero of "0A" is kept.
    digest[0] = 0x0A;
    EXPECT_EQ(DigestToHexW(digest.data()), u"0AF1F2F3F4F5F6F7F8F9FAFBFCFDFEFF00010203");
}

} // namespace
