#pragma once

#include "Corvane/Common/PlistOwner.h"
#include "Corvane/Common/PlistTreeBounds.h"
#include "PlatformStandIns/CoreFoundation/CFRef.h"

namespace StandIn {

// Turns libplist node trees into CF objects and back; parsing and writing the bytes is
// libplist's work.
class PropertyListConverter {
public:
    // A new CF object for the tree, or empty when the tree holds a type CF has no object for or
    // is nested deeper than kMaxDepth.
    static CFRef ToCF(plist_t node);
    // A new tree for the object, or empty when it is not a property-list object.
    static Corvane::PlistOwner ToPlist(const CFObject* object);

    static constexpr int kMaxDepth = Corvane::kMaxPlistNesting;

private:
    static CFRef ToCF(plist_t node, int depth);
    static CFRef ArrayToCF(plist_t node, int depth);
    static CFRef DictionaryToCF(plist_t node, int depth);
    static Corvane::PlistOwner ToPlist(const CFObject* object, int depth);
    static Corvane::PlistOwner ArrayToPlist(const CFObject* object, int depth);
    static Corvane::PlistOwner DictionaryToPlist(const CFObject* object, int depth);
};

}  // namespace StandIn
