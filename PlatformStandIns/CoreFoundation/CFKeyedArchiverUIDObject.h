#pragma once

#include <cstdint>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// An object reference of a keyed archive (the UID type of binary property lists), which the
// archived file records of a backup manifest are full of.
class CFKeyedArchiverUIDObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::KeyedArchiverUID;

    explicit CFKeyedArchiverUIDObject(uint64_t uid) : CFObject(kKind), value(uid) {}

    uint64_t Get() const { return value; }

private:
    uint64_t value;
};

}  // namespace StandIn
