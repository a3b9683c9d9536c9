/*
 * Escapes XML markup by copying the text byte by byte and replacing each of the five markup
 * characters with its entity.
 */
#include "Corvane/Common/XmlText.h"

namespace Corvane {

std::string EscapeXmlText(const std::string& text)
{
    std::string escaped;
    // The output is never shorter than the input, and grows past it only when an entity is
    // written.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace Corvane
