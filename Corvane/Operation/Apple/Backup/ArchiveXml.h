#pragma once
// A Manifest.db record that is not a binary property list (ReadEntryRecord reads binary ones in
// place) is read as XML, which CoreFoundation makes of it.
#include <string>
#include <string_view>

namespace Corvane {

// The XML text of the binary property list `bytes`, converted by CoreFoundation (which must be
// bound); empty when any step of the conversion yields nothing.
std::string BinaryPlistToXml(std::string_view bytes);

} // namespace Corvane
