#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"

// Records the arrival and removal callbacks of a device subscription, in order.
class NotificationRecorder {
public:
    struct Event {
        AMDeviceRef device;
        uint32_t message;
    };

    // The callback to subscribe with; the recorder is its context.
    static void Callback(const AMDeviceNotificationRecord* record, void* context);

    // The event with this index (0 first), once it came; nothing when it did not within the tests'
    // patience.
    std::optional<Event> WaitFor(size_t index);
    size_t Count();

    // Runs inside each callback, after the event is recorded.
    std::function<void(const Event&)> onEvent;

private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Event> events;
};
