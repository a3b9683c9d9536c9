#pragma once
// The first device that Apple's device library (or its stand-in) announces, handed from the
// library's notification thread to the test.
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "tests/Support/TestPatience.h"

#include <condition_variable>
#include <mutex>

namespace Corvane {

class FirstArrival {
public:
    static void Callback(const AMDeviceNotificationInfo* info, void* context)
    {
        auto* self = static_cast<FirstArrival*>(context);
        const std::lock_guard guard(self->lock_);
        if (info->message == kAMDeviceArrived && !self->device_)
            self->device_ = info->device;
        self->arrived_.notify_all();
    }

    AMDeviceRef Wait()
    {
        std::unique_lock guard(lock_);
        arrived_.wait_for(guard, kPatience, [&] { return device_ != nullptr; });
        return device_;
    }

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    AMDeviceRef device_ = nullptr;
};

} // namespace Corvane
