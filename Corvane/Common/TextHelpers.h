#pragma once
// Trimming, case-insensitive tests and hexadecimal text. Pure functions, safe on any thread;
// none reports an error.
#include <cstdint>
#include <string>

namespace Corvane {

// Copy without leading and trailing blanks (space, line feed, carriage return, tab only).
std::string TrimA(const std::string& text);
std::u16string TrimW(const std::u16string& text);

// Copy lowered byte by byte / UTF-16 unit by unit through the user's default locale (the
// classic locale when the environment names none that exists). Surrogates stay as they are.
std::string ToLowerA(const std::string& text);
std::u16string ToLowerW(const std::u16string& text);

// True when the lowered text ends with the lowered suffix. An empty suffix answers true only
// for an empty text; a text shorter than the suffix answers false.
bool EndsWithNoCaseA(const std::string& text, const std::string& suffix);
bool EndsWithNoCaseW(const std::u16string& text, const std::u16string& suffix);

// True when the lowered text contains the lowered part (an empty part is always contained).
bool ContainsNoCaseW(const std::u16string& text, const std::u16string& part);
// The same for UTF-8 texts, compared as UTF-16 upper-cased by the C library.
bool ContainsNoCase(const std::string& text, const std::string& part);

// Replaces every occurrence of `find` in `text`, never searching inserted text again.
// An empty `find` leaves the text unchanged.
void ReplaceAllW(std::u16string& text, const std::u16string& find, const std::u16string& replacement);

// Two upper-case hexadecimal digits per byte, high nibble first; empty for a count of 0.
std::string BytesToHex(const void* bytes, std::uint32_t count);
// 40 upper-case hexadecimal digits of a 20-byte SHA-1 digest.
std::u16string DigestToHexW(const std::uint8_t* digest);

} // namespace Corvane
