#pragma once
// Text out of libplist string nodes. libplist's own copy (plist_get_string_val) aborts the process
// on a string that holds a zero character, which any outside list may carry.
#include <string>
#include <string_view>

#include <plist/plist.h>

namespace Corvane {

// The text of a string node up to its first zero character; empty for a null node or one of
// another type. The view lives as long as the node.
std::string_view PlistStringText(plist_t node);

} // namespace Corvane
