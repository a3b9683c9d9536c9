/*
 * Replaces backslash separators with slashes in a copy of a UTF-16 text.
 */
#include "Corvane/Common/BackslashToSlash.h"

#include <algorithm>

namespace Corvane {

std::u16string BackslashToSlash(std::u16string text)
{
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return text;
}

} // namespace Corvane
