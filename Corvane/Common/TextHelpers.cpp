/*
 * Text helpers built on small templates shared by the narrow and UTF-16 forms, with the lowering
 * functions reading one locale that is built on first use. Each wide case change goes unit by unit
 * through FoldUnit, so a text's length in units never changes and surrogate pairs pass through
 * untouched. The no-case tests lower both sides first (the UTF-8 one converts and upper-cases
 * them) and then compare exactly.
 */
#include "Corvane/Common/TextHelpers.h"

#include "Corvane/Common/TextConvert.h"

#include <algorithm>
#include <cwctype>
#include <locale>

namespace Corvane {

namespace {

template <typename Char>
bool IsBlank(Char c)
{
    // Only these four count as blank; form feed, vertical tab and non-ASCII spaces are kept.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

template <typename String>
String Trim(const String& text)
{
    const auto isBlank = IsBlank<typename String::value_type>;
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // The backward search stops at `first`, so an all-blank text gives an empty copy rather than a
    // crossed range; "  ab \n" gives "ab".
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), isBlank);
    return String(first, last.base());
}

// The user's default locale, built once; an environment that names a locale this system
// lacks makes the empty name throw, and the classic locale then serves.
const std::locale& UserLocale()
{
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    return locale;
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// A folded UTF-16 unit is used only when it is itself a whole UTF-16 character.
char16_t FoldUnit(char16_t unit, wint_t folded)
{
    // Keeps the original when the unit is half of a pair, or when the folded value would not fit
    // one non-surrogate unit; 0x41 folded to 0x61 gives 'a'.
    if (IsSurrogate(unit) || folded > 0xFFFF || IsSurrogate(static_cast<char16_t>(folded))) {
        return unit;
    }
    return static_cast<char16_t>(folded);
}

template <typename String>
bool EndsWithLowered(const String& text, const String& suffix)
{
    if (suffix.empty()) {
        return text.empty();
    }
    // For "photo.jpg" and ".jpg" the size test passes (9 ≥ 4) and the compare starts at index 5,
    // giving true.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::u16string ToUpperW(const std::u16string& text)
{
    std::u16string upper(text);
    for (auto& unit : upper) {
        unit = FoldUnit(unit, std::towupper(unit));
    }
    return upper;
}

template <typename String>
String HexDigits(const std::uint8_t* bytes, std::uint32_t count)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    String hex;
    hex.reserve(std::size_t{count} * 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        // High nibble first: byte 0x3C gives '3' then 'C'.
        hex.push_back(static_cast<typename String::value_type>(digits[bytes[i] >> 4]));
        hex.push_back(static_cast<typename String::value_type>(digits[bytes[i] & 0x0F]));
    }
    return hex;
}

} // namespace

std::string TrimA(const std::string& text)
{
    return Trim(text);
}

std::u16string TrimW(const std::u16string& text)
{
    return Trim(text);
}

std::string ToLowerA(const std::string& text)
{
    const auto& ctype = std::use_facet<std::ctype<char>>(UserLocale());
    std::string lower(text);
    for (auto& byte : lower) {
        byte = ctype.tolower(byte);
    }
    return lower;
}

std::u16string ToLowerW(const std::u16string& text)
{
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(UserLocale());
    std::u16string lower(text);
    for (auto& unit : lower) {
        unit = FoldUnit(unit, static_cast<wint_t>(ctype.tolower(static_cast<wchar_t>(unit))));
    }
    return lower;
}

bool EndsWithNoCaseA(const std::string& text, const std::string& suffix)
{
    return EndsWithLowered(ToLowerA(text), ToLowerA(suffix));
}

bool EndsWithNoCaseW(const std::u16string& text, const std::u16string& suffix)
{
    return EndsWithLowered(ToLowerW(text), ToLowerW(suffix));
}

bool ContainsNoCaseW(const std::u16string& text, const std::u16string& part)
{
    return ToLowerW(text).find(ToLowerW(part)) != std::u16string::npos;
}

bool ContainsNoCase(const std::string& text, const std::string& part)
{
    // Converted to UTF-16 first so that multi-byte letters fold as whole units; std::towupper
    // follows the C library's current locale, not UserLocale, and each conversion stops at a NUL.
    return ToUpperW(Utf8ToWide(text)).find(ToUpperW(Utf8ToWide(part))) != std::u16string::npos;
}

void ReplaceAllW(std::u16string& text, const std::u16string& find, const std::u16string& replacement)
{
    if (find.empty()) {
        return;
    }
    // Resuming after the inserted text keeps a replacement that contains `find` from being
    // replaced again: "aaa" with "a" replaced by "aa" gives "aaaaaa" and ends.
    for (auto at = text.find(find); at != std::u16string::npos; at = text.find(find, at + replacement.size())) {
        text.replace(at, find.size(), replacement);
    }
}

std::string BytesToHex(const void* bytes, std::uint32_t count)
{
    return HexDigits<std::string>(static_cast<const std::uint8_t*>(bytes), count);
}

std::u16string DigestToHexW(const std::uint8_t* digest)
{
    return HexDigits<std::u16string>(digest, 20);
}

} // namespace Corvane
