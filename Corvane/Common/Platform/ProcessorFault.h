#pragma once
// A processor fault (an access violation and the like) raised inside a platform library that the
// engine calls. Windows delivers such faults as structured exceptions to an exception filter;
// Linux has none, so on this platform a library raises this type instead and the engine's guard
// catches it. Visible by default so that the type matches across the library that throws it and
// the engine that catches it.
#include <cstdint>

namespace Corvane {

class __attribute__((visibility("default"))) ProcessorFault {
public:
    explicit ProcessorFault(std::uint32_t faultCode) : code(faultCode) {}

    // The Windows exception code of the fault, e.g. 0xC0000005 for an access violation.
    std::uint32_t Code() const { return code; }

private:
    std::uint32_t code;
};

} // namespace Corvane
