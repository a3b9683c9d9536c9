#pragma once
// Text put into an XML document.
#include <string>

namespace Corvane {

// The text as XML character data or attribute value: '&', '<', '>', '"' and '\'' become their
// entity references; every other byte stays as it is.
std::string EscapeXmlText(const std::string& text);

} // namespace Corvane
