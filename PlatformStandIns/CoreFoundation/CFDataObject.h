#pragma once

#include <cstdint>
#include <vector>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// An immutable block of bytes, copied in at creation.
class CFDataObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::Data;

    CFDataObject(const uint8_t* data, size_t length) : CFObject(kKind), bytes(data, data + length) {}

    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

}  // namespace StandIn
