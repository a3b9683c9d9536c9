/*
 * Gives the text of a libplist string node as a view, cut at the first zero character or at the
 * stored length.
 */
#include "Corvane/Common/PlistText.h"

#include <cstdint>
#include <cstring>

namespace Corvane {

std::string_view PlistStringText(plist_t node)
{
    std::uint64_t length = 0;
    const char* text = node != nullptr ? plist_get_string_ptr(node, &length) : nullptr;
    if (text == nullptr)
        return {};
    // strnlen stops at an embedded zero, so no view reaches past the stored length.
    return std::string_view(text, ::strnlen(text, static_cast<std::size_t>(length)));
}

} // namespace Corvane
