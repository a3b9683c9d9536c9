/*
 * Implements the recorder: the callback appends each device event under the mutex and wakes any
 * waiters. `WaitFor` blocks until the requested index exists, giving up after the tests' patience.
 */
#include "tests/PlatformStandIns/MobileDevice/NotificationRecorder.h"

#include "tests/Support/TestPatience.h"

void NotificationRecorder::Callback(const AMDeviceNotificationRecord* record, void* context)
{
    auto& recorder = *static_cast<NotificationRecorder*>(context);
    const Event event{record->device, record->message};
    {
        // The lock is released before notifying and before `onEvent` runs, so `onEvent` can call
        // `Count` or `WaitFor` without deadlocking on this non-recursive mutex.
        const std::lock_guard guard(recorder.lock);
        recorder.events.push_back(event);
    }
    recorder.changed.notify_all();
    if (recorder.onEvent)
        recorder.onEvent(event);
}

std::optional<NotificationRecorder::Event> NotificationRecorder::WaitFor(size_t index)
{
    std::unique_lock guard(lock);
    // The predicate covers events recorded before the wait began as well as spurious wakeups. A
    // timeout returns `nullopt` rather than failing here.
    if (!changed.wait_for(guard, kPatience, [&] { return events.size() > index; }))
        return std::nullopt;
    // The event is copied out while the lock is still held.
    return events[index];
}

size_t NotificationRecorder::Count()
{
    const std::lock_guard guard(lock);
    return events.size();
}
