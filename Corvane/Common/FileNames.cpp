#include "Corvane/Common/FileNames.h"

#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"

#include <array>

namespace Corvane {

namespace {

constexpr char16_t kReplacement = u'_';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsForbidden(char16_t unit)
{
    const bool control = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
    const bool byteOrderMark = unit == 0xFEFF || unit == 0xFFFE;
    return control || byteOrderMark || std::u16string_view(u"<>:\"|?*\\/").find(unit) != std::u16string_view::npos;
}

// Units 1 or 2, and the bytes they take in UTF-8, of the character that begins at `at`. An
// unpaired surrogate counts as the U+FFFD it becomes in UTF-8.
struct Character {
    std::size_t units;
    std::size_t bytes;
};
Character CharacterAt(std::u16string_view text, std::size_t at)
{
    const char16_t unit = text[at];
    if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
        return {2, 4};
    }
    return {1, unit < 0x80 ? 1U : unit < 0x800 ? 2U : 3U};
}

std::size_t Utf8Bytes(std::u16string_view text)
{
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = CharacterAt(text, at);
        bytes += character.bytes;
        at += character.units;
    }
    return bytes;
}

// The longest beginning of `text` that takes at most `room` bytes in UTF-8; a surrogate pair is
// never split.
std::u16string_view CutToBytes(std::u16string_view text, std::size_t room)
{
    std::size_t at = 0;
    for (std::size_t used = 0; at < text.size();) {
        const Character character = CharacterAt(text, at);
        if (used + character.bytes > room) {
            break;
        }
        used += character.bytes;
        at += character.units;
    }
    return text.substr(0, at);
}

void ReplaceUnsafeUnits(std::u16string& name)
{
    for (std::size_t at = 0; at < name.size();) {
        const Character character = CharacterAt(name, at);
        const char16_t unit = name[at];
        if (character.units == 1 && (IsForbidden(unit) || IsHighSurrogate(unit) || IsLowSurrogate(unit))) {
            name[at] = kReplacement;
        }
        at += character.units;
    }
}

// Windows drops blanks and dots at the end of a name, and ".", ".." are made of dots only.
void TrimBlanksAndTrailingDots(std::u16string& name)
{
    const std::size_t first = name.find_first_not_of(u' ');
    const std::size_t last = name.find_last_not_of(u" .");
    name = last == std::u16string::npos ? std::u16string() : name.substr(first, last - first + 1);
}

// Windows opens the device, not a file, for these names whatever extension follows them.
bool IsDeviceName(std::u16string_view name)
{
    std::u16string_view stem = name.substr(0, name.find(u'.'));
    stem = stem.substr(0, stem.find_last_not_of(u' ') + 1);
    std::u16string upper(stem);
    for (char16_t& unit : upper) {
        if (unit >= u'a' && unit <= u'z') {
            unit = static_cast<char16_t>(unit - u'a' + u'A');
        }
    }
    constexpr std::array<std::u16string_view, 4> kDevices{u"CON", u"PRN", u"AUX", u"NUL"};
    for (const std::u16string_view device : kDevices) {
        if (upper == device) {
            return true;
        }
    }
    if (upper.size() != 4 || (!upper.starts_with(u"COM") && !upper.starts_with(u"LPT"))) {
        return false;
    }
    const char16_t digit = upper[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

// The name cut to kMostFileNameBytes before its extension, without blanks or dots at its end.
std::u16string Fitted(const std::u16string& name)
{
    const FileNameParts parts = SplitExtension(name);
    std::u16string fitted = JoinFileName(parts.stem, u"", parts.extension);
    TrimBlanksAndTrailingDots(fitted);
    return fitted;
}

} // namespace

std::u16string SafeFileName(const std::u16string& name, std::u16string_view fallback)
{
    std::u16string safe = GetFileNameW(name);
    ReplaceUnsafeUnits(safe);
    TrimBlanksAndTrailingDots(safe);
    safe = Fitted(safe);
    // Checked after the cut, which may leave a device name; with '_' in front the name is no
    // longer one, whatever a second cut takes off its end.
    if (IsDeviceName(safe)) {
        safe = Fitted(kReplacement + safe);
    }
    return safe.empty() ? std::u16string(fallback) : safe;
}

FileNameParts SplitExtension(const std::u16string& name)
{
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 ||
        Utf8Bytes(std::u16string_view(name).substr(dot)) > kMostFileNameBytes / 2) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

std::u16string JoinFileName(std::u16string_view stem, std::u16string_view mark, std::u16string_view extension)
{
    const std::size_t tail = Utf8Bytes(mark) + Utf8Bytes(extension);
    const std::size_t room = tail < kMostFileNameBytes ? kMostFileNameBytes - tail : 0;
    std::u16string joined(CutToBytes(stem, room));
    joined += mark;
    joined += extension;
    return joined;
}

std::u16string NumberedFileName(const std::u16string& name, unsigned number)
{
    const FileNameParts parts = SplitExtension(name);
    return JoinFileName(parts.stem, u" (" + Utf8ToWide(std::to_string(number)) + u")", parts.extension);
}

} // namespace Corvane
