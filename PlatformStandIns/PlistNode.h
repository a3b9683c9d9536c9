#pragma once

#include <memory>

#include <plist/plist.h>

namespace StandIn {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

// Owns a libplist node tree (with everything below it).
using PlistNode = std::unique_ptr<void, PlistFree>;

}  // namespace StandIn
