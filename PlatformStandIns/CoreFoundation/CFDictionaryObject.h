#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "PlatformStandIns/CoreFoundation/CFStringObject.h"
#include "PlatformStandIns/CoreFoundation/CFRef.h"

namespace StandIn {

// An immutable dictionary with string keys, in the order the property list gave them; it holds
// one reference to each key and value.
class CFDictionaryObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::Dictionary;
    using Entry = std::pair<CFRef, CFRef>;

    explicit CFDictionaryObject(std::vector<Entry> items) : CFObject(kKind), entries(std::move(items)) {}

    const std::vector<Entry>& Entries() const { return entries; }

    // The value stored under a key equal to the given string, or null.
    const CFObject* Find(const CFStringObject& key) const
    {
        for (const auto& [entryKey, value] : entries) {
            if (static_cast<const CFStringObject*>(entryKey.Get())->Utf8() == key.Utf8())
                return value.Get();
        }
        return nullptr;
    }

private:
    std::vector<Entry> entries;
};

}  // namespace StandIn
