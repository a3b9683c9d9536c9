/*
 * Maps the code a device's setup returned to the state it ends in; any nonzero code not listed
 * means failure.
 */
#include "Corvane/Device/Apple/AppleCodes.h"

namespace Corvane {

DEVICE_STATE DeviceStateFromSetupCode(AppleCode code)
{
    switch (code) {
    case 0:
        return DS_READY;
    case kAMDRefused1A:
        return DS_REFUSED_1A;
    case kAMDRefused1C:
        return DS_REFUSED_1C;
    case kAMDStillConnecting:
        return DS_CONNECTING;
    default:
        return DS_FAILED;
    }
}

} // namespace Corvane
