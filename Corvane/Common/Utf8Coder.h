#pragma once
// The lenient UTF-8 coder of the path functions: it never rejects a byte, so that every path
// the device or a backup hands over can still be taken apart and put back together.
#include <string>

namespace Corvane {

// Reads one character at `cursor` and moves the cursor past it. The lead byte decides the
// length (110xxxxx two, 1110xxxx three, 11110xxx four); any other byte at or above 0x80 is a
// character of its own value. Following bytes are taken as continuation bytes whatever they
// are; those that would lie past `end` count as 0 and leave the cursor at `end`.
char32_t Utf8DecodeChar(const char*& cursor, const char* end);

// Appends the UTF-8 form of `value` (one to four bytes; values up to 0x1FFFFF).
void Utf8EncodeChar(char32_t value, std::string& out);

} // namespace Corvane
