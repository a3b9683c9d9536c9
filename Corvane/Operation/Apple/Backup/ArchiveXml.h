#pragma once
// Manifest.db keeps each file's record as a binary property list; the engine reads it as XML.
#include <string>
#include <string_view>

namespace Corvane {

// The XML text of the binary property list `bytes`, converted by CoreFoundation (which must be
// bound); empty when any step of the conversion yields nothing.
std::string BinaryPlistToXml(std::string_view bytes);

} // namespace Corvane
