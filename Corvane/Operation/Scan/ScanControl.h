#pragma once
// The engine's scan driver: turns one scan request (a device, a scan-flag word and a list of
// record classes) into one VozeradoInfosBuffer, on the caller's thread or on a worker thread,
// and lets another thread stop the scan that runs.
//
// The engine runs one scan at a time: a request made while a scan runs (including while an
// asynchronous scan's completion is being called) is refused. The running scan holds a reference
// on its device, so the device outlives it even when it is removed meanwhile. When the device
// went away before the scan was done with it, the program's message-box callback hears of it
// as a warning, just before the scan's records are handed over.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Corvane/Api/GuiCallbacks.h"
#include "Corvane/Operation/Scan/CreateScanner.h"
#include "Corvane/Operation/Scan/Records/Flags_32Bits.h"
#include "Corvane/Operation/Scan/Records/SimpleFlatArray.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfoBase.h"
#include "Corvane/Operation/Scan/ScannerBase.h"
#include "Corvane/Operation/Scan/ScopedDeviceRef.h"

namespace Corvane {

class MobileDevice;

// Completion of an asynchronous scan: receives the buffer, or null, and owns it from then on.
using ScanDoneCallback = void (*)(void* buffer);
// Makes the scanner of a class, or null for a class that has none.
using ScannerFactory = std::function<std::unique_ptr<ScannerBase>(RI_CLASS)>;

class ScanControl {
public:
    // The program's callbacks are read from `callbacks`, when given, as they are called; the
    // record must outlive this object.
    explicit ScanControl(ScannerFactory createScanner = CreateScanner, GUI_CALLBACKS* callbacks = nullptr);
    // Stops a running scan and waits for it to end. Not to be destroyed from a completion.
    ~ScanControl();
    ScanControl(const ScanControl&) = delete;
    ScanControl& operator=(const ScanControl&) = delete;

    // Runs the scan on the calling thread. The buffer (free it with FreePersistentBuffer), or
    // null when the request is refused (another scan runs, no device, no classes, more than four
    // classes, no backup), stopped, or fails.
    void* Scan(MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes);

    // Copies the request and runs it on a worker thread, which calls done once with the buffer
    // or null. A request refused at once, or whose worker cannot be started, calls done with
    // null on the calling thread before returning. Without done, nothing is done.
    void AsyncScan(MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes, ScanDoneCallback done);

    // Asks the running scan to stop; its scanner ends at its next poll and the scan gives null.
    // A request made while no scan runs is dropped by the next scan.
    void Stop();

    // Waits until no scan runs and the worker thread of the last asynchronous scan has ended.
    // Called on the worker itself (from a completion), it returns at once.
    void WaitForScanEnd();

    bool IsScanning() const;

private:
    struct AsyncScanArgs {
        ScopedDeviceRef device;
        Flags_32Bits flags;
        ScanClasses classes;
        ScanDoneCallback done;
    };

    bool BeginScan();
    void EndScan();
    void AsyncScanThread(std::unique_ptr<AsyncScanArgs> args);
    // The scan itself, once claimed; never throws.
    void* RunScan(MobileDevice& device, Flags_32Bits flags, const ScanClasses& classes);
    void* CollectRecords(MobileDevice& device, Flags_32Bits flags, const ScanClasses& classes);
    void WarnDeviceLost() const;

    // Makes a scanner reachable by stop requests for as long as it lives; unpublished before the
    // scanner is destroyed, also when its scan throws.
    class PublishedScanner {
    public:
        PublishedScanner(ScanControl& control, ScannerBase& scanner);
        ~PublishedScanner();
        PublishedScanner(const PublishedScanner&) = delete;
        PublishedScanner& operator=(const PublishedScanner&) = delete;

    private:
        ScanControl& owner;
    };

    const ScannerFactory scannerFactory;
    GUI_CALLBACKS* const callbacks_;

    mutable std::mutex lock;
    ScannerBase* pCurrent = nullptr;  // the running scanner; guarded by lock
    bool scanning = false;           // a scan has been claimed; guarded by lock
    std::condition_variable scanEnded;
    std::atomic<bool> stop{false};

    std::mutex workerLock;  // guards worker
    std::thread worker;
    std::atomic<std::thread::id> workerId{};
};

} // namespace Corvane
