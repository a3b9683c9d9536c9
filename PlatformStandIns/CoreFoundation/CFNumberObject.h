#pragma once

#include <cstdint>
#include <variant>

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// An immutable number: a signed 64-bit integer or a double.
class CFNumberObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::Number;
    using Value = std::variant<int64_t, double>;

    explicit CFNumberObject(Value number) : CFObject(kKind), value(number) {}

    const Value& Get() const { return value; }

private:
    Value value;
};

}  // namespace StandIn
