#pragma once
#include <string>

namespace Corvane {

// A copy of the text with every '\' replaced by '/'.
std::u16string BackslashToSlash(std::u16string text);

} // namespace Corvane
