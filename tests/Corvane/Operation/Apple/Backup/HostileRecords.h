#pragma once
// Manifest.db records made to cost a reader the most per byte: keyed archives in which one long
// key is referred to many times. A reader that reads the key's text at every reference does work
// in proportion to the square of the record's bytes.
#include <cstdint>
#include <string>

namespace Corvane::BackupTests {

enum class KeyText { Ascii, Utf16 };

// {"$objects": [{"Size": 7, key: 7, key: 7, ...}]}: one dictionary whose `entries` further
// entries all have the same key of `keyUnits` letters.
std::string KeySharedByEveryEntry(std::uint64_t entries, std::uint64_t keyUnits, KeyText text = KeyText::Utf16);

// {"$objects": [file, file, ...]}: `references` references to one file dictionary
// {"Size": 7, key: 7} whose key is `keyUnits` letters of UTF-16 text.
std::string DictionarySharedByEveryObject(std::uint64_t references, std::uint64_t keyUnits);

} // namespace Corvane::BackupTests
