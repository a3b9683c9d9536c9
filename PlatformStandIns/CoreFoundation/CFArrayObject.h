#pragma once

#include <vector>

#include "PlatformStandIns/CoreFoundation/CFRef.h"

namespace StandIn {

// An immutable array that holds one reference to each of its values.
class CFArrayObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::Array;

    explicit CFArrayObject(std::vector<CFRef> elements) : CFObject(kKind), values(std::move(elements)) {}

    const std::vector<CFRef>& Values() const { return values; }

private:
    std::vector<CFRef> values;
};

}  // namespace StandIn
