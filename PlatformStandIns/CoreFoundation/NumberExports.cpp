// Numbers and booleans of the CoreFoundation stand-in.

#include <cmath>
#include <cstring>
#include <limits>

#include "PlatformStandIns/CoreFoundation/CFBooleanObject.h"
#include "PlatformStandIns/CoreFoundation/CFNumberObject.h"

using StandIn::CFNumberObject;
using StandIn::CFObject;

namespace {

// The widths the supported CFNumberType codes map to; CFNumberCreate and CFNumberGetValue both
// choose their path from it.
enum class Width { Int32, Int64, Double, Unsupported };

Width WidthOf(CFNumberType type)
{
    // Only these six codes are handled; every other code comes out Unsupported, so creating
    // answers null and reading answers false.
    switch (type) {
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
        return Width::Int32;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
        return Width::Int64;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        return Width::Double;
    default:
        return Width::Unsupported;
    }
}

template <class T>
void Store(void* destination, T value)
{
    // memcpy writes through a pointer of unknown alignment and copies sizeof(T) bytes, so the
    // destination must have room for the asked width.
    std::memcpy(destination, &value, sizeof value);
}

// Writes the integer in the asked width; true when nothing was lost on the way.
bool StoreInteger(int64_t value, Width width, void* destination)
{
    if (width == Width::Int64) {
        Store(destination, value);
        return true;
    }
    if (width == Width::Int32) {
        Store(destination, static_cast<int32_t>(value));
        // The narrowed value is written even when it does not fit, and the range check only
        // decides the answer: 3000000000 is stored as its low 32 bits, -1294967296, and false
        // comes back.
        return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    }
    Store(destination, static_cast<double>(value));
    // A round trip through double tests exactness: 9007199254740993 (2^53 + 1) becomes
    // 9007199254740992.0 and answers false.
    return static_cast<int64_t>(static_cast<double>(value)) == value;
}

bool StoreReal(double value, Width width, void* destination)
{
    if (width == Width::Double) {
        Store(destination, value);
        return true;
    }
    // Beyond the 64-bit range a conversion is undefined, so saturate first.
    const double limit = 9223372036854775807.0;
    // The literal limit becomes 2^63 as a double, so values from 2^63 up clamp to the int64
    // maximum and values at or below -2^63 to the minimum; NaN becomes 0, and the rest truncate
    // toward zero, 2.7 to 2 and -2.7 to -2.
    const auto integer = std::isnan(value) ? int64_t{0}
                       : value >= limit     ? std::numeric_limits<int64_t>::max()
                       : value <= -limit    ? std::numeric_limits<int64_t>::min()
                                            : static_cast<int64_t>(value);
    const bool exact = StoreInteger(integer, width, destination);
    // Both tests must pass: the integer fits the width and equals the original double, so 2.5 read
    // as Int64 writes 2 and answers false, and NaN writes 0 and answers false.
    return exact && static_cast<double>(integer) == value;
}

}  // namespace

STANDIN_EXPORT CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value)
{
    if (value == nullptr)
        return nullptr;
    // The caller's bytes are read in the width the type names, so value must point at 4 or 8
    // readable bytes; 32-bit input is widened, leaving each number object holding either an
    // int64_t or a double.
    switch (WidthOf(type)) {
    case Width::Int32: {
        int32_t number = 0;
        std::memcpy(&number, value, sizeof number);
        return StandIn::AsRef<CFNumberRef>(new CFNumberObject(int64_t{number}));
    }
    case Width::Int64: {
        int64_t number = 0;
        std::memcpy(&number, value, sizeof number);
        return StandIn::AsRef<CFNumberRef>(new CFNumberObject(number));
    }
    case Width::Double: {
        double number = 0;
        std::memcpy(&number, value, sizeof number);
        return StandIn::AsRef<CFNumberRef>(new CFNumberObject(number));
    }
    case Width::Unsupported:
        break;
    }
    return nullptr;
}

// True when the value was written without loss. Anything but a number (a boolean included) or an
// unsupported type writes nothing and answers false.
STANDIN_EXPORT Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value)
{
    const auto* object = CFObject::As<CFNumberObject>(number);
    const Width width = WidthOf(type);
    if (object == nullptr || value == nullptr || width == Width::Unsupported)
        return false;
    // A stored integer may be read as a double and a stored double as an integer; the destination
    // is written even when the answer is false.
    if (const auto* integer = std::get_if<int64_t>(&object->Get()))
        return StoreInteger(*integer, width, value);
    return StoreReal(std::get<double>(object->Get()), width, value);
}

STANDIN_EXPORT Boolean CFBooleanGetValue(CFBooleanRef boolean)
{
    const auto* object = CFObject::As<StandIn::CFBooleanObject>(boolean);
    // A null ref or an object that is not a boolean answers false, just like a false boolean.
    return object != nullptr && object->Get();
}
