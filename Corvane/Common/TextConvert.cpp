/*
 * Converts between UTF-16 and UTF-8 without failing: lone surrogates in UTF-16 and ill-formed
 * UTF-8 sequences each become U+FFFD. Both directions read NUL-terminated input, so the string
 * overloads stop at the first zero character, and a null pointer gives empty output. The code page
 * is ignored, so WideToAnsi produces UTF-8 as well.
 */
#include "Corvane/Common/TextConvert.h"

#include "Corvane/Common/Utf8Coder.h"

namespace Corvane {

namespace {

constexpr char32_t ReplacementChar = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(std::u16string& out, char32_t value)
{
    if (value < 0x10000) {
        out.push_back(static_cast<char16_t>(value));
        return;
    }
    // A value above the BMP becomes a surrogate pair: U+1F600 leaves 0xF600, giving high 0xD83D
    // and low 0xDE00.
    value -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

// Decodes one well-formed UTF-8 character at `text` (NUL-terminated). An ill-formed sequence
// yields U+FFFD and consumes its longest valid beginning (at least one byte), so that the
// byte that broke it starts the next character.
char32_t DecodeStrict(const unsigned char*& text)
{
    const unsigned char lead = *text++;
    if (lead < 0x80) {
        return lead;
    }
    int continuations = 0;
    char32_t value = 0;
    unsigned char low = 0x80;  // the second byte's allowed range excludes overlong forms,
    unsigned char high = 0xBF; // surrogates and values above U+10FFFF
    // C0 and C1 are refused as leads because they can only begin overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        // After E0 the second byte must be at least A0 (no overlong form), and after ED at most 9F
        // (no surrogates).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        // F0 needs at least 90 and F4 at most 8F, which keeps values between U+10000 and U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return ReplacementChar;
    }
    for (int i = 0; i < continuations; ++i) {
        const unsigned char next = *text;
        // The terminating NUL is below every allowed range, so a cut-off sequence stops here and
        // nothing is read past the end.
        if (next < low || next > high) {
            return ReplacementChar;
        }
        value = (value << 6) | (next & 0x3F);
        ++text;
        // Only the second byte has the narrowed range; later continuations take any of 80 to BF.
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

} // namespace

std::string WideToMultiByte(const char16_t* text, CodePage /*codePage: UTF-8 stands for ANSI*/)
{
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (; *text != 0; ++text) {
        char32_t unit = *text;
        // At worst text[1] is the terminating NUL, so looking one unit ahead stays in bounds.
        if (IsHighSurrogate(unit) && IsLowSurrogate(text[1])) {
            // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
            ++text;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = ReplacementChar;
        }
        Utf8EncodeChar(unit, out);
    }
    return out;
}

std::string WideToUtf8(const std::u16string& text)
{
    return WideToMultiByte(text.c_str(), CodePage::Utf8);
}

std::string WideToAnsi(const std::u16string& text)
{
    return WideToMultiByte(text.c_str(), CodePage::Ansi);
}

std::u16string Utf8ToWide(const char* text)
{
    std::u16string out;
    if (text == nullptr) {
        return out;
    }
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    // DecodeStrict always moves the cursor forward by at least one byte, so the loop ends at the
    // NUL.
    while (*cursor != 0) {
        AppendUtf16(out, DecodeStrict(cursor));
    }
    return out;
}

std::u16string Utf8ToWide(const std::string& text)
{
    return Utf8ToWide(text.c_str());
}

} // namespace Corvane
