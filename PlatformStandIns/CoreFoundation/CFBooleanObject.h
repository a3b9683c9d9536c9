#pragma once

#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

// The two immortal booleans; every true is the same object, as is every false.
class CFBooleanObject : public CFObject {
public:
    static constexpr CFKind kKind = CFKind::Boolean;

    static const CFBooleanObject* Of(bool value)
    {
        static const CFBooleanObject trueObject(true);
        static const CFBooleanObject falseObject(false);
        return value ? &trueObject : &falseObject;
    }

    bool Get() const { return value; }

private:
    explicit CFBooleanObject(bool truth) : CFObject(kKind, Lifetime::Immortal), value(truth) {}

    bool value;
};

}  // namespace StandIn
