#pragma once
// A device as the rest of the engine and the program see it: an opaque, reference-counted handle
// with the device's information.
#include "Corvane/Device/Apple/DeviceInfo.h"
#include "Corvane/Device/Apple/RefBase.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

namespace Corvane {

class MobileDevice : public RefBase {
public:
    // The Apple device reference; identifies the device in removal notifications.
    virtual AMDeviceRef GetAMDevice() const = 0;

    DeviceInfo info;

protected:
    MobileDevice() = default;
    ~MobileDevice() override = default;
};

} // namespace Corvane
