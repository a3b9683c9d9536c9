#pragma once

#include <cstdint>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// A point in time from a property list: seconds and microseconds since 2001-01-01 00:00 UTC,
// the form property lists store.
class CFDateObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::Date;

    CFDateObject(int32_t sinceReferenceSeconds, int32_t microseconds)
        : CFObject(kKind), seconds(sinceReferenceSeconds), micros(microseconds)
    {
    }

    int32_t Seconds() const { return seconds; }
    int32_t Microseconds() const { return micros; }

private:
    int32_t seconds;
    int32_t micros;
};

}  // namespace StandIn
