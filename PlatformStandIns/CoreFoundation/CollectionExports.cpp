// Arrays and dictionaries of the CoreFoundation stand-in. They come out of property lists and can
// be read; building them through the C interface is not offered (creation answers null and the
// mutators do nothing), since nothing the stand-in serves needs it.

#include "PlatformStandIns/CoreFoundation/CFArrayObject.h"
#include "PlatformStandIns/CoreFoundation/CFDictionaryObject.h"

using StandIn::CFArrayObject;
using StandIn::CFDictionaryObject;
using StandIn::CFObject;
using StandIn::CFStringObject;

namespace {

// Null unless the dictionary is a dictionary object and the key a string object; keys are compared
// by their UTF-8 text, and the first match in entry order wins.
const CFObject* FindInDictionary(CFDictionaryRef dictionary, const void* key)
{
    const auto* object = CFObject::As<CFDictionaryObject>(dictionary);
    const auto* keyString = CFObject::As<CFStringObject>(key);
    return object != nullptr && keyString != nullptr ? object->Find(*keyString) : nullptr;
}

}  // namespace

// A null or non-array reference counts as empty.
STANDIN_EXPORT CFIndex CFArrayGetCount(CFArrayRef array)
{
    const auto* object = CFObject::As<CFArrayObject>(array);
    return object != nullptr ? static_cast<CFIndex>(object->Values().size()) : 0;
}

// The pointer is the array's own reference and is not retained, so it lives only as long as the
// array; null for a non-array or an index outside 0 to count-1.
STANDIN_EXPORT const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
    const auto* object = CFObject::As<CFArrayObject>(array);
    if (object == nullptr || index < 0 || static_cast<size_t>(index) >= object->Values().size())
        return nullptr;
    return object->Values()[static_cast<size_t>(index)].Get();
}

STANDIN_EXPORT CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const void*)
{
    return nullptr;
}

// Ignores its arguments, a null array included.
STANDIN_EXPORT void CFArrayAppendValue(CFMutableArrayRef, const void*) {}

// As with array elements, the value is borrowed, not retained.
STANDIN_EXPORT const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key)
{
    return FindInDictionary(dictionary, key);
}

// True exactly when the lookup finds a value, so it follows the same key rules as
// CFDictionaryGetValue.
STANDIN_EXPORT Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key)
{
    return FindInDictionary(dictionary, key) != nullptr;
}

STANDIN_EXPORT CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void**, const void**, CFIndex, const void*,
                                                  const void*)
{
    return nullptr;
}

STANDIN_EXPORT CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const void*, const void*)
{
    return nullptr;
}

// Ignores its arguments; no dictionary is changed.
STANDIN_EXPORT void CFDictionaryAddValue(CFMutableDictionaryRef, const void*, const void*) {}

STANDIN_EXPORT void CFDictionarySetValue(CFMutableDictionaryRef, const void*, const void*) {}
