#include "PlatformStandIns/CoreFoundation/PropertyListConverter.h"

#include <cstdlib>
#include <string>

#include "Corvane/Common/PlistText.h"
#include "PlatformStandIns/CoreFoundation/CFArrayObject.h"
#include "PlatformStandIns/CoreFoundation/CFBooleanObject.h"
#include "PlatformStandIns/CoreFoundation/CFDataObject.h"
#include "PlatformStandIns/CoreFoundation/CFDateObject.h"
#include "PlatformStandIns/CoreFoundation/CFDictionaryObject.h"
#include "PlatformStandIns/CoreFoundation/CFKeyedArchiverUIDObject.h"
#include "PlatformStandIns/CoreFoundation/CFNumberObject.h"
#include "PlatformStandIns/CoreFoundation/CFStringObject.h"

namespace StandIn {

namespace {

// libplist hands out C strings and byte blocks allocated with malloc.
struct MallocFree {
    void operator()(void* block) const { std::free(block); }
};
template <class T>
using MallocPtr = std::unique_ptr<T, MallocFree>;

// Text that holds a zero character is taken up to it, as a C string would be.
CFRef StringToCF(plist_t node)
{
    return CFRef(CFStringObject::Create(Corvane::PlistStringText(node)));
}

CFRef DataToCF(plist_t node)
{
    char* raw = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &raw, &length);
    const MallocPtr<char> bytes(raw);
    // The length counts only when libplist handed back a block; with a null block it is forced to
    // 0.
    return CFRef(new CFDataObject(reinterpret_cast<const uint8_t*>(bytes.get()), bytes ? length : 0));
}

CFRef ScalarToCF(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return CFRef(CFBooleanObject::Of(value != 0));
    }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits; negative ones arrive as their two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast keeps the bit pattern, so 18446744073709551615 becomes -1, and any unsigned
        // value above the int64 maximum comes out negative.
        return CFRef(new CFNumberObject(static_cast<int64_t>(value)));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return CFRef(new CFNumberObject(value));
    }
    case PLIST_STRING:
        return StringToCF(node);
    case PLIST_DATA:
        return DataToCF(node);
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return CFRef(new CFDateObject(seconds, micros));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return CFRef(new CFKeyedArchiverUIDObject(value));
    }
    default:
        // Any other node type yields an empty CFRef, which fails every container above it.
        return CFRef();
    }
}

// Tries each concrete kind in turn and answers an empty owner when the object is none of them.
Corvane::PlistOwner ScalarToPlist(const CFObject* object)
{
    if (const auto* string = CFObject::As<CFStringObject>(object))
        return Corvane::PlistOwner(plist_new_string(string->Utf8().c_str()));
    if (const auto* boolean = CFObject::As<CFBooleanObject>(object))
        return Corvane::PlistOwner(plist_new_bool(boolean->Get() ? 1 : 0));
    if (const auto* number = CFObject::As<CFNumberObject>(object)) {
        if (const auto* integer = std::get_if<int64_t>(&number->Get()))
            return Corvane::PlistOwner(plist_new_uint(static_cast<uint64_t>(*integer)));
        return Corvane::PlistOwner(plist_new_real(std::get<double>(number->Get())));
    }
    if (const auto* data = CFObject::As<CFDataObject>(object)) {
        const auto& bytes = data->Bytes();
        return Corvane::PlistOwner(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    if (const auto* date = CFObject::As<CFDateObject>(object))
        return Corvane::PlistOwner(plist_new_date(date->Seconds(), date->Microseconds()));
    if (const auto* uid = CFObject::As<CFKeyedArchiverUIDObject>(object))
        return Corvane::PlistOwner(plist_new_uid(uid->Get()));
    return Corvane::PlistOwner();
}

}  // namespace

CFRef PropertyListConverter::ToCF(plist_t node)
{
    return ToCF(node, 0);
}

Corvane::PlistOwner PropertyListConverter::ToPlist(const CFObject* object)
{
    return ToPlist(object, 0);
}

CFRef PropertyListConverter::ToCF(plist_t node, int depth)
{
    // A node at depth kMaxDepth is still converted; only one below it is refused, and then every
    // enclosing container fails as well.
    if (node == nullptr || depth > kMaxDepth)
        return CFRef();
    switch (plist_get_node_type(node)) {
    case PLIST_ARRAY:
        return ArrayToCF(node, depth);
    case PLIST_DICT:
        return DictionaryToCF(node, depth);
    default:
        return ScalarToCF(node);
    }
}

CFRef PropertyListConverter::ArrayToCF(plist_t node, int depth)
{
    std::vector<CFRef> values;
    // The size is only a capacity hint; the loop below decides how many values there are.
    values.reserve(plist_array_get_size(node));
    // libplist finds an item of an array it read from binary bytes by walking the array from its
    // start; its iterator steps from item to item.
    plist_array_iter iterator = nullptr;
    plist_array_new_iter(node, &iterator);
    // Owning the iterator here frees it with free on every return, the early failure included.
    const MallocPtr<void> iteratorOwner(iterator);
    for (plist_t item = nullptr;;) {
        plist_array_next_item(node, iterator, &item);
        // A null item marks the end of the array.
        if (item == nullptr)
            break;
        CFRef value = ToCF(item, depth + 1);
        // One failed item makes the whole array fail; no partial array is returned.
        if (!value)
            return CFRef();
        values.push_back(std::move(value));
    }
    return CFRef(new CFArrayObject(std::move(values)));
}

CFRef PropertyListConverter::DictionaryToCF(plist_t node, int depth)
{
    std::vector<CFDictionaryObject::Entry> entries;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    const MallocPtr<void> iteratorOwner(iterator);
    while (true) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iterator, &rawKey, &item);
        // The key is owned before it is tested so each one is freed; a null key marks the end of
        // the dictionary.
        const MallocPtr<char> key(rawKey);
        if (!key)
            break;
        CFRef keyString(CFStringObject::Create(key.get()));
        CFRef value = ToCF(item, depth + 1);
        // A key or value that fails to convert makes the whole dictionary fail.
        if (!keyString || !value)
            return CFRef();
        // Entries keep the order in which libplist's iterator yields them.
        entries.emplace_back(std::move(keyString), std::move(value));
    }
    return CFRef(new CFDictionaryObject(std::move(entries)));
}

Corvane::PlistOwner PropertyListConverter::ToPlist(const CFObject* object, int depth)
{
    if (object == nullptr || depth > kMaxDepth)
        return Corvane::PlistOwner();
    switch (object->Kind()) {
    case CFKind::Array:
        return ArrayToPlist(object, depth);
    case CFKind::Dictionary:
        return DictionaryToPlist(object, depth);
    default:
        return ScalarToPlist(object);
    }
}

Corvane::PlistOwner PropertyListConverter::ArrayToPlist(const CFObject* object, int depth)
{
    // The array is built first and filled item by item; on a failure the partly built array stays
    // with its owner and an empty result is returned.
    Corvane::PlistOwner array(plist_new_array());
    // Reached only from ToPlist when Kind() is Array.
    for (const auto& value : CFObject::As<CFArrayObject>(object)->Values()) {
        Corvane::PlistOwner item = ToPlist(value.Get(), depth + 1);
        if (!item)
            return Corvane::PlistOwner();
        // release hands the node to the array, so item no longer frees it.
        plist_array_append_item(array.get(), item.release());
    }
    return array;
}

Corvane::PlistOwner PropertyListConverter::DictionaryToPlist(const CFObject* object, int depth)
{
    Corvane::PlistOwner dictionary(plist_new_dict());
    for (const auto& [key, value] : CFObject::As<CFDictionaryObject>(object)->Entries()) {
        Corvane::PlistOwner item = ToPlist(value.Get(), depth + 1);
        if (!item)
            return Corvane::PlistOwner();
        // Each key is taken to be a CFStringObject and passed as a C string, so text after a zero
        // character in a key is dropped.
        plist_dict_set_item(dictionary.get(), static_cast<const CFStringObject*>(key.Get())->Utf8().c_str(),
                            item.release());
    }
    return dictionary;
}

}  // namespace StandIn
