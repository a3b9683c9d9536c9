#pragma once
// What the engine tells the program through its callbacks, recorded in order for a test. The
// engine calls plain function pointers, so the recorder is one process-wide object; a test
// installs it with Install and reads it with the Wait... functions, which give up after the
// tests' patience so that a missing callback fails the test instead of hanging it.
#include "Corvane/Api/GuiCallbacks.h"
#include "tests/Corvane/Api/DeviceInfoMapDecoder.h"
#include "tests/Corvane/Api/EngineLibrary.h"
#include "tests/Support/TestPatience.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Testing {

struct DeviceEvent {
    bool connected = false;
    void* device = nullptr;
    DecodedInfoMap infos;  // fetched by the connected callback, as the program does
};

class EngineEvents {
public:
    // Fills the slots of the engine's GUI_CALLBACKS with this recorder's callbacks.
    void Install(EngineLibrary& engine);

    std::vector<DeviceEvent> DeviceEvents();
    std::vector<int> Progress();
    std::vector<EventCallback::OperationResult> Completions();
    int ScanCompletions();
    // The warnings of scans, each with the number of scan completions that came before it.
    std::vector<std::pair<std::string, int>> ScanWarnings();

    // Makes the next scan completions wait, on the scan thread, until a device disconnection is
    // recorded or `longest` has passed: the scan is then still under way (it holds its device)
    // whatever the engine does meanwhile.
    void HoldScanCompletion(std::chrono::milliseconds longest);
    // True when a held completion returned after a device disconnection was recorded.
    bool ScanOutlivedDisconnection();

    // Each waits until the condition holds; false when it did not in time.
    bool WaitForDeviceEvents(std::size_t count);
    bool WaitForCompletion();
    bool WaitForProgress(int percent);
    // The buffer of the first scan completion (null when the scan gave none); nullopt when no
    // completion came in time.
    std::optional<void*> WaitForScan();

private:
    static void OnConnected(void* device);
    static void OnDisconnected(void* device);
    static void OnProgress(GuiCallback::SHOW_PROGRESS_TYPE type, std::int32_t percent, GuiCallback::GUI_RESULT* answer);
    static void OnMessage(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer);
    static void OnBackupComplete(EventCallback::OperationResult result);
    static void OnScanDone(void* buffer);

public:
    // The completion to pass to Lib_AsyncScanVozeradoInfos.
    static constexpr CorvaneScanDoneFunc kScanDone = &EngineEvents::OnScanDone;

private:
    bool WaitUntil(const std::function<bool()>& condition);
    // The caller holds lock_.
    bool AnyDisconnection() const;

    static EngineEvents* s_installed;
    EngineLibrary* engine_ = nullptr;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<DeviceEvent> devices_;
    std::vector<int> progress_;
    std::vector<EventCallback::OperationResult> completions_;
    std::vector<void*> scans_;
    std::vector<std::pair<std::string, int>> warnings_;
    std::chrono::milliseconds scanHold_{0};
    bool scanOutlivedDisconnection_ = false;
};

} // namespace Corvane::Testing
