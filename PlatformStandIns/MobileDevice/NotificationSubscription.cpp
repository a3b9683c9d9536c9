/*
 * One polling thread per subscriber compares the device folders on disk with those it has
 * announced and calls back for each difference. Run drops the mutex while Poll scans and calls
 * back, then sleeps for kPollInterval unless LookNow raises looksAsked or the destructor sets
 * stopping. Only that thread touches announced.
 */
#include "PlatformStandIns/MobileDevice/NotificationSubscription.h"

namespace StandIn {

namespace {

thread_local bool t_subscriptionThread = false;

}  // namespace

// thread is the last member declared, so every other member is set before Run starts on it.
NotificationSubscription::NotificationSubscription(std::filesystem::path devicesFolder, DeviceRegistry& deviceRegistry,
                                                   AMDeviceNotificationCallback notify, void* notifyContext)
    : folder(std::move(devicesFolder)), registry(deviceRegistry), callback(notify), context(notifyContext),
      thread(&NotificationSubscription::Run, this)
{
}

NotificationSubscription::~NotificationSubscription()
{
    {
        // Setting stopping under the lock keeps Run from checking the flag just before it changes
        // and then sleeping a full interval.
        const std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

bool NotificationSubscription::IsSubscriptionThread()
{
    return t_subscriptionThread;
}

void NotificationSubscription::Run()
{
    t_subscriptionThread = true;
    std::unique_lock guard(lock);
    while (!stopping) {
        // A look asked for while this one runs may have missed the change it waits for: only
        // the looks asked for before it began are done by it.
        const std::uint64_t asked = looksAsked;
        guard.unlock();
        Poll();
        guard.lock();
        looksDone = asked;
        looked.notify_all();
        wake.wait_for(guard, kPollInterval, [this] { return stopping || looksAsked != looksDone; });
    }
    looked.notify_all();
}

void NotificationSubscription::LookNow()
{
    std::unique_lock guard(lock);
    // Example: a poll begins with asked 2, then this call takes ticket 3. When that poll ends,
    // looksDone is 2, so the wait sees 3 != 2 and Run polls again at once. Only after that poll
    // does looksDone reach 3 and release the caller.
    const std::uint64_t ticket = ++looksAsked;
    wake.notify_all();
    looked.wait(guard, [&] { return stopping || looksDone >= ticket; });
}

std::map<std::string, SimulatedDevice*> NotificationSubscription::DevicesPresent()
{
    std::map<std::string, SimulatedDevice*> present;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code statError;
        if (entry->is_directory(statError) && std::filesystem::is_regular_file(entry->path() / "device.plist", statError))
            present.emplace(entry->path().filename().string(), registry.DeviceFor(entry->path()));
    }
    return present;
}

void NotificationSubscription::Poll()
{
    const auto present = DevicesPresent();
    // A name whose folder now maps to another device object counts as removed here and arrives
    // again in the loop below. MarkGone runs before the callback, so the callback already sees the
    // device as gone.
    for (auto known = announced.begin(); known != announced.end();) {
        const auto now = present.find(known->first);
        if (now != present.end() && now->second == known->second) {
            ++known;
            continue;
        }
        known->second->MarkGone();
        Announce(known->second, kAMDeviceRemoved);
        known = announced.erase(known);
    }
    for (const auto& [name, device] : present) {
        if (announced.emplace(name, device).second)
            Announce(device, kAMDeviceArrived);
    }
}

void NotificationSubscription::Announce(SimulatedDevice* device, uint32_t message)
{
    const AMDeviceNotificationRecord record{reinterpret_cast<AMDeviceRef>(device), message, 0};
    callback(&record, context);
}

}  // namespace StandIn
