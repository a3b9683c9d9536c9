#pragma once
// Ownership of libplist nodes: freeing the root frees every node below it.
#include <memory>

#include <plist/plist.h>

namespace Corvane {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

using PlistOwner = std::unique_ptr<void, PlistFree>;

} // namespace Corvane
