#pragma once
// A device that is only its information: enough for the scanner steps that read the device's
// version, without a connection.
#include "Corvane/Device/Apple/MobileDevice.h"

namespace Corvane::ScanTests {

class FakeDevice final : public MobileDevice {
public:
    AMDeviceRef GetAMDevice() const override { return nullptr; }
};

} // namespace Corvane::ScanTests
