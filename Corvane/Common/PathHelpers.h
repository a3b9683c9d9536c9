#pragma once
// Taking paths apart and putting them into one canonical form. Both '\' and '/' are read as
// separators; the canonical form writes '/' only. Pure functions, safe on any thread.
#include <string>

namespace Corvane {

// Canonical path: separators become '/', repeated separators and segments of spaces collapse,
// "." segments vanish, "name/.." pairs fold (the first segment is a root that ".." never
// removes), a path that begins with separators begins with exactly one '/', and the last
// segment is copied unchanged. Stops at the first NUL. The narrow form reads lenient UTF-8
// (see Utf8Coder.h), so a stray byte comes out as its two-byte UTF-8 form.
std::string NormalizePathA(const std::string& path);
std::u16string NormalizePathW(const std::u16string& path);

// The text after the last separator; the whole text when there is none.
std::string GetFileNameA(const std::string& path);
std::u16string GetFileNameW(const std::u16string& path);

// The text up to and including the last separator; empty when there is none.
std::u16string GetDirPartW(const std::u16string& path);

// The text after the last '.' anywhere in the path (separators do not stop the search);
// empty when there is no '.'.
std::string GetFileExtA(const std::string& path);

// NormalizePathA(TrimA(path)).
std::string NormalizeAFCPath(const std::string& path);
// A canonical folder path ending with '/': NormalizePathA(TrimA(path) + "/").
std::string MakeAFCDirPath(const std::string& path);
// The same for wide paths: NormalizePathW(TrimW(path) + "/").
std::u16string MakeAFCDirPathW(const std::u16string& path);

} // namespace Corvane
