#pragma once
// Conversions between the engine's two kinds of text: narrow UTF-8 (device paths, database
// texts) and wide UTF-16 (local paths, device information values, record names).
// None of them fails: a conversion ends at the first NUL of its input, an unpaired surrogate
// becomes U+FFFD in UTF-8 and an invalid UTF-8 sequence becomes U+FFFD in UTF-16.
#include <string>

namespace Corvane {

enum class CodePage {
    Utf8,
    // The system's ANSI code page. This platform has none, so UTF-8 stands for it; the engine
    // only converts ASCII text this way.
    Ansi,
};

// Narrow text in the given code page from NUL-terminated wide text; empty for a null pointer.
std::string WideToMultiByte(const char16_t* text, CodePage codePage);

// WideToMultiByte with UTF-8 / with the ANSI code page (both stop at the first NUL).
std::string WideToUtf8(const std::u16string& text);
std::string WideToAnsi(const std::u16string& text);

// Wide text from UTF-8 (stops at the first NUL; a null pointer gives an empty text).
std::u16string Utf8ToWide(const std::string& text);
std::u16string Utf8ToWide(const char* text);

} // namespace Corvane
