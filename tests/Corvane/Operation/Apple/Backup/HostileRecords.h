#pragma once
// Manifest.db records made to cost a reader the most per byte: binary keyed archives in which one
// long key is referred to many times (a reader that reads the key's text at every reference does
// work in proportion to the square of the record's bytes), and XML ones that nest deep, hold one
// dictionary of many keys, or many small dictionaries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::BackupTests {

enum class KeyText { Ascii, Utf16 };

// {"$objects": [{"Size": 7, key: 7, key: 7, ...}]}: one dictionary whose `entries` further
// entries all have the same key of `keyUnits` letters.
std::string KeySharedByEveryEntry(std::uint64_t entries, std::uint64_t keyUnits, KeyText text = KeyText::Utf16);

// {"$objects": [file, file, ...]}: `references` references to one file dictionary
// {"Size": 7, key: 7} whose key is `keyUnits` letters of UTF-16 text.
std::string DictionarySharedByEveryObject(std::uint64_t references, std::uint64_t keyUnits);

// XML {"$objects": [{"Size": 7}, [[...[1]...]]]}: arrays nested `levels` deep below the file
// dictionary's side, so that the deepest node lies levels + 2 below the top.
std::string XmlNestedArrays(std::size_t levels);

// The most levels XmlNestedArrays nests within kMaxXmlPlistBytes: far past the nesting bound, yet
// short enough that only its depth is at fault.
std::size_t XmlNestingWithinLength();

// XML {"$objects": [{"Size": 7, "k0": 7, "k1": 7, ...}]}: one file dictionary of `keys` + 1 keys,
// each between a start and an end tag named `keyTag`.
std::string XmlDictionaryOfKeys(std::size_t keys, std::string_view keyTag = "key");

// XML {"$objects": [{"Size": 7}, {"Size": 7}, ...]}: `count` small file dictionaries.
std::string XmlSmallDictionaries(std::size_t count);

} // namespace Corvane::BackupTests
