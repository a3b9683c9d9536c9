/*
 * Records the engine's callbacks in lists that one mutex guards. The engine calls plain function
 * pointers, so each static callback reaches the recorder through s_installed. Install sets it, and
 * Install must run before the engine calls back. Device, progress, completion and scan entries
 * wake the waiting test threads on changed_; warnings do not. Readers copy a list under the lock,
 * and each Wait function blocks until its predicate holds or the patience runs out.
 */
#include "tests/Corvane/Api/EngineEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Corvane::Testing {

EngineEvents* EngineEvents::s_installed = nullptr;

void EngineEvents::Install(EngineLibrary& engine)
{
    engine_ = &engine;
    s_installed = this;
    GUI_CALLBACKS* callbacks = engine.Lib_GetGuiCallbacksPtr();
    // On a null table ASSERT_NE returns from Install. Otherwise the table is zeroed next, so any
    // slot not set here stays null.
    ASSERT_NE(callbacks, nullptr);
    *callbacks = GUI_CALLBACKS{};
    callbacks->pfnShowModelMsgBox = &OnMessage;
    callbacks->pfnShowProgress = &OnProgress;
    callbacks->pfnOnDeviceConnected = &OnConnected;
    callbacks->pfnOnDeviceDisconnected = &OnDisconnected;
    callbacks->pfnNotifyBackupComplete = &OnBackupComplete;
}

void EngineEvents::OnConnected(void* device)
{
    EngineEvents& self = *s_installed;
    // Calls back into the engine from the callback while holding its own lock, as the program
    // holds its registry lock here: its lock first, then the engine's device-list lock.
    const std::lock_guard guard(self.lock_);
    DeviceEvent event{true, device, {}};
    // A null info map leaves infos empty. Otherwise the buffer is decoded into an owned map and
    // then released with the engine's own free function.
    if (void* buffer = self.engine_->Lib_GetDeviceInfoMap(device)) {
        event.infos = DecodeInfoMap(buffer);
        self.engine_->Lib_GetFreeBufferFunc(nullptr)(buffer);
    }
    self.devices_.push_back(std::move(event));
    self.changed_.notify_all();
}

void EngineEvents::OnDisconnected(void* device)
{
    EngineEvents& self = *s_installed;
    const std::lock_guard guard(self.lock_);
    self.devices_.push_back(DeviceEvent{false, device, {}});
    self.changed_.notify_all();
}

void EngineEvents::OnProgress(GuiCallback::SHOW_PROGRESS_TYPE type, std::int32_t percent, GuiCallback::GUI_RESULT* answer)
{
    EXPECT_EQ(type, GuiCallback::SHOW_PROGRESS_BACKUP);
    EXPECT_EQ(*answer, GuiCallback::GUI_RESULT_CONTINUE);
    EngineEvents& self = *s_installed;
    const std::lock_guard guard(self.lock_);
    self.progress_.push_back(percent);
    self.changed_.notify_all();
}

void EngineEvents::OnMessage(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer)
{
    EXPECT_EQ(answer, nullptr);
    // Any other box type fails the test and is not recorded.
    if (type != GuiCallback::SHOW_MSGBOX_WARNING) {
        ADD_FAILURE() << "the backup reported an error: " << text;
        return;
    }
    EngineEvents& self = *s_installed;
    const std::lock_guard guard(self.lock_);
    // The second value counts the scan completions so far. A warning given before the first
    // completion carries 0, as the disconnection test expects.
    self.warnings_.emplace_back(text, static_cast<int>(self.scans_.size()));
}

void EngineEvents::OnBackupComplete(EventCallback::OperationResult result)
{
    EngineEvents& self = *s_installed;
    const std::lock_guard guard(self.lock_);
    self.completions_.push_back(result);
    self.changed_.notify_all();
}

void EngineEvents::OnScanDone(void* buffer)
{
    EngineEvents& self = *s_installed;
    std::unique_lock guard(self.lock_);
    // With scanHold_ at zero, wait_for only checks the predicate and returns at once. With a hold,
    // the scan thread blocks while the lock is released, so OnDisconnected can still record.
    self.changed_.wait_for(guard, self.scanHold_, [&] { return self.AnyDisconnection(); });
    // This is also true when the disconnection was recorded before the scan finished waiting.
    self.scanOutlivedDisconnection_ = self.AnyDisconnection();
    self.scans_.push_back(buffer);
    self.changed_.notify_all();
}

bool EngineEvents::AnyDisconnection() const
{
    return std::any_of(devices_.begin(), devices_.end(), [](const DeviceEvent& event) { return !event.connected; });
}

void EngineEvents::HoldScanCompletion(std::chrono::milliseconds longest)
{
    const std::lock_guard guard(lock_);
    scanHold_ = longest;
}

bool EngineEvents::ScanOutlivedDisconnection()
{
    const std::lock_guard guard(lock_);
    return scanOutlivedDisconnection_;
}

bool EngineEvents::WaitUntil(const std::function<bool()>& condition)
{
    std::unique_lock guard(lock_);
    // The predicate runs with lock_ held, so the Wait lambdas can read the lists directly. The
    // result is the predicate's last value.
    return changed_.wait_for(guard, kPatience, condition);
}

std::vector<DeviceEvent> EngineEvents::DeviceEvents()
{
    const std::lock_guard guard(lock_);
    return devices_;
}

std::vector<int> EngineEvents::Progress()
{
    const std::lock_guard guard(lock_);
    return progress_;
}

std::vector<EventCallback::OperationResult> EngineEvents::Completions()
{
    const std::lock_guard guard(lock_);
    return completions_;
}

int EngineEvents::ScanCompletions()
{
    const std::lock_guard guard(lock_);
    return static_cast<int>(scans_.size());
}

std::vector<std::pair<std::string, int>> EngineEvents::ScanWarnings()
{
    const std::lock_guard guard(lock_);
    return warnings_;
}

bool EngineEvents::WaitForDeviceEvents(std::size_t count)
{
    // A count of 3 covers, for example, an arrival, its replacement's disconnection and the new
    // arrival.
    return WaitUntil([&] { return devices_.size() >= count; });
}

bool EngineEvents::WaitForCompletion()
{
    return WaitUntil([&] { return !completions_.empty(); });
}

bool EngineEvents::WaitForProgress(int percent)
{
    return WaitUntil([&] { return !progress_.empty() && progress_.back() >= percent; });
}

std::optional<void*> EngineEvents::WaitForScan()
{
    if (!WaitUntil([&] { return !scans_.empty(); })) {
        return std::nullopt;
    }
    const std::lock_guard guard(lock_);
    // scans_ only grows, so the front seen by WaitUntil is still the first completion after
    // relocking.
    return scans_.front();
}

} // namespace Corvane::Testing
