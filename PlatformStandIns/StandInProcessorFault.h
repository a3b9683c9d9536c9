#pragma once

#include <cstdint>

// What the device-library stand-in throws where Apple's library would raise a processor fault
// (an access violation and the like). Linux has no structured exceptions, so a guard that would
// run an exception filter on Windows catches this type instead. Visible by default so that the
// type matches across the stand-in library and the engine that catches it.
class __attribute__((visibility("default"))) StandInProcessorFault {
public:
    explicit StandInProcessorFault(uint32_t faultCode) : code(faultCode) {}

    // The Windows exception code the fault stands for, e.g. 0xC0000005 for an access violation.
    uint32_t Code() const { return code; }

private:
    uint32_t code;
};
