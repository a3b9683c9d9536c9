#pragma once
// File names made from names that come from a device or a backup, which are untrusted: the engine
// names its local copies with them and the program names recovered items with them.
#include <string>

namespace Corvane {

// The last component of `name` ('/' and '\' both separate) with control characters, DEL and
// < > : " | ? * replaced by '_', so the result can only name an entry directly inside a folder
// (or be empty, ".", "..", which callers replace by a name of their own).
std::u16string LastComponentWithSafeCharacters(const std::u16string& name);

// "IMG_0001.JPG" and 2 give "IMG_0001 (2).JPG"; a name without an extension, or whose only dot
// leads it, gets the number at its end.
std::u16string NumberedFileName(const std::u16string& name, unsigned number);

} // namespace Corvane
