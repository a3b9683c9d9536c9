/*
 * Builds string objects after checking that the text is valid UTF-8 and counting its UTF-16 units,
 * which become the stored length. Counted strings go to the caller, while constant ones stay for
 * good in a locked table keyed by text.
 */
#include "PlatformStandIns/CoreFoundation/CFStringObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Corvane/Common/StrictUtf8.h"

namespace StandIn {

namespace {

// The UTF-16 units of a UTF-8 text, or nothing when the text is not valid UTF-8.
std::optional<std::vector<uint16_t>> Utf16Units(std::string_view text)
{
    std::vector<uint16_t> units;
    // No text yields more UTF-16 units than UTF-8 bytes, so this reserve is enough.
    units.reserve(text.size());
    if (!Corvane::ForEachUtf16Unit(text, [&](uint16_t unit) { units.push_back(unit); }))
        return std::nullopt;
    return units;
}

}  // namespace

CFStringObject::CFStringObject(std::string text, CFIndex units, Lifetime stringLifetime)
    : CFObject(kKind, stringLifetime), utf8(std::move(text)), utf16Length(units)
{
}

const CFStringObject* CFStringObject::Create(std::string_view text)
{
    const auto units = Utf16Units(text);
    if (!units)
        return nullptr;
    return new CFStringObject(std::string(text), static_cast<CFIndex>(units->size()), Lifetime::Counted);
}

const CFStringObject* CFStringObject::Constant(std::string_view text)
{
    // Constant strings live as long as the library; the table owns them.
    static std::mutex lock;
    // std::less<> lets find take the string_view without building a std::string; invalid text is
    // never stored, so each such call checks it again and answers null.
    static std::map<std::string, std::unique_ptr<const CFStringObject>, std::less<>> constants;
    const std::lock_guard guard(lock);
    if (const auto found = constants.find(text); found != constants.end())
        return found->second.get();
    const auto units = Utf16Units(text);
    if (!units)
        return nullptr;
    auto& slot = constants[std::string(text)];
    slot.reset(new CFStringObject(std::string(text), static_cast<CFIndex>(units->size()), Lifetime::Immortal));
    return slot.get();
}

std::optional<uint16_t> CFStringObject::Utf16UnitAt(CFIndex index) const
{
    if (index < 0 || index >= utf16Length)
        return std::nullopt;
    // Re-encodes the whole text on each call; the dereference holds because the text was validated
    // at creation. For a 4-byte UTF-8 emoji the length is 2, and index 1 is the second unit of the
    // pair.
    return (*Utf16Units(utf8))[static_cast<size_t>(index)];
}

}  // namespace StandIn
