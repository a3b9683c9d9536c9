#pragma once
// The outcome of attaching a device, fixed once the attach has run.
#include <cstdint>

namespace Corvane {

enum DEVICE_STATE : std::int32_t {
    DS_NEW = 0,         // constructed, not attached yet
    DS_FAILED = 1,      // not on USB, or the attach failed with an unlisted code
    DS_CONNECTING = 2,  // attach under way; stays so when the device answered 0xE8000065
    DS_REFUSED_1A = 3,  // the device refused with 0xE800001A
    DS_REFUSED_1C = 4,  // the device refused with 0xE800001C
    DS_READY = 5,       // attached
};

} // namespace Corvane
