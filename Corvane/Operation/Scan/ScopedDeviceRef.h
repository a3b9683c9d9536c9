#pragma once
// Holds one reference on a device for as long as it lives, so that a device removed while a scan
// still uses it is deleted only when the scan lets it go.
#include <utility>

#include "Corvane/Device/Apple/MobileDevice.h"

namespace Corvane {

class ScopedDeviceRef {
public:
    explicit ScopedDeviceRef(MobileDevice* device) : device_(device)
    {
        if (device_ != nullptr) {
            device_->AddRef();
        }
    }
    ScopedDeviceRef(ScopedDeviceRef&& other) noexcept : device_(std::exchange(other.device_, nullptr)) {}
    ScopedDeviceRef(const ScopedDeviceRef&) = delete;
    ScopedDeviceRef& operator=(const ScopedDeviceRef&) = delete;
    ScopedDeviceRef& operator=(ScopedDeviceRef&&) = delete;
    ~ScopedDeviceRef()
    {
        if (device_ != nullptr) {
            device_->Release();
        }
    }

    MobileDevice* get() const { return device_; }

private:
    MobileDevice* device_;
};

} // namespace Corvane
