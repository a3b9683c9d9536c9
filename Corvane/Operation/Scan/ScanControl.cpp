/*
 * Drives one scan at a time. BeginScan claims the scanning flag under lock; RunScan reads the
 * device's backup manifest, then makes, runs and drains one scanner per requested class; EndScan
 * clears the flag and wakes waiters. Asynchronous requests are copied into AsyncScanArgs and run
 * on the single worker thread, which is joined before the next one starts. Stop sets the shared
 * atomic stop and reaches the scanner that PublishedScanner has made current.
 */
#include "Corvane/Operation/Scan/ScanControl.h"

#include <exception>
#include <utility>

#include "Corvane/Api/GuiCallbackSlot.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Device/Apple/MobileDevice.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

namespace Corvane {

namespace {

// Backs the four-class limit of Scan; a larger count is refused before any scan is claimed.
constexpr std::uint32_t kMaxClasses = 4;

constexpr char kDeviceLostWarning[] =
    "The device was disconnected during the scan, so the results are incomplete.";

bool IsValidRequest(const MobileDevice* device, const ScanClasses* classes)
{
    return device != nullptr && classes != nullptr && classes->count <= kMaxClasses;
}

} // namespace

ScanControl::ScanControl(ScannerFactory createScanner, GUI_CALLBACKS* callbacks)
    : scannerFactory(std::move(createScanner)), callbacks_(callbacks)
{
}

ScanControl::~ScanControl()
{
    // Stopping first keeps the wait short: the running scanner ends at its next poll instead of
    // finishing its work.
    Stop();
    WaitForScanEnd();
    const std::lock_guard<std::mutex> guard(workerLock);
    if (worker.joinable()) {
        // Destroyed from the worker's own completion, against the rule: at least the process
        // is not ended for a thread left joinable.
        worker.detach();
    }
}

bool ScanControl::BeginScan()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!scanning) {
            scanning = true;
            // A stop asked for before the scan was claimed belongs to no scan.
            stop = false;
            return true;
        }
    }
    Log::Info("ScanVozeradoInfos: a scan is running; the request is refused");
    return false;
}

void ScanControl::EndScan()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        scanning = false;
    }
    // WaitForScanEnd rechecks scanning under the lock, so a wake that arrives before it waits is
    // not lost.
    scanEnded.notify_all();
}

bool ScanControl::IsScanning() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return scanning;
}

void* ScanControl::Scan(MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes)
{
    if (!IsValidRequest(device, classes) || !BeginScan()) {
        return nullptr;
    }
    void* buffer = nullptr;
    {
        // The reference is released before EndScan, so this scan no longer holds the device once a
        // second request can claim the engine.
        const ScopedDeviceRef deviceRef(device);
        buffer = RunScan(*device, flags, *classes);
    }
    EndScan();
    return buffer;
}

void ScanControl::AsyncScan(MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes, ScanDoneCallback done)
{
    if (done == nullptr) {
        return;
    }
    if (!IsValidRequest(device, classes) || !BeginScan()) {
        done(nullptr);
        return;
    }
    try {
        // Everything is copied, including the classes record and a device reference, because the
        // caller may release them as soon as AsyncScan returns.
        auto args = std::make_unique<AsyncScanArgs>(AsyncScanArgs{ScopedDeviceRef(device), flags, *classes, done});
        const std::lock_guard<std::mutex> guard(workerLock);
        // The previous worker has ended its scan; at most its last instructions remain.
        if (worker.joinable()) {
            worker.join();
        }
        // An exception from the allocation or from starting the thread lands in the catch below,
        // which undoes the claim made by BeginScan.
        worker = std::thread(&ScanControl::AsyncScanThread, this, std::move(args));
    } catch (const std::exception& error) {
        Log::Error("AsyncScanVozeradoInfos: the scan thread was not started: %s", error.what());
        EndScan();
        done(nullptr);
    }
}

void ScanControl::AsyncScanThread(std::unique_ptr<AsyncScanArgs> args)
{
    // Recorded so that WaitForScanEnd, called from inside done, sees it runs on the worker and
    // does not try to join its own thread.
    workerId = std::this_thread::get_id();
    void* buffer = RunScan(*args->device.get(), args->flags, args->classes);
    args->done(buffer);
    args.reset();
    workerId = std::thread::id();
    // Released only after the completion, so that the scan's device reference and its
    // completion both belong to the scan that a second request would wait for.
    EndScan();
}

void ScanControl::Stop()
{
    // Set before the lock is taken, so CollectRecords, which polls stop during the manifest read
    // and between scanners, sees it even while no scanner is published.
    stop = true;
    const std::lock_guard<std::mutex> guard(lock);
    // pCurrent is read under lock, and PublishedScanner clears it under the same lock before its
    // scanner is destroyed.
    if (pCurrent != nullptr) {
        pCurrent->stop = true;
    }
}

void ScanControl::WaitForScanEnd()
{
    if (workerId.load() == std::this_thread::get_id()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(workerLock);
        if (worker.joinable()) {
            worker.join();
        }
    }
    // Also covers a synchronous scan on another thread, which has no worker to join.
    std::unique_lock<std::mutex> guard(lock);
    scanEnded.wait(guard, [this] { return !scanning; });
}

ScanControl::PublishedScanner::PublishedScanner(ScanControl& control, ScannerBase& scanner) : owner(control)
{
    const std::lock_guard<std::mutex> guard(owner.lock);
    owner.pCurrent = &scanner;
}

ScanControl::PublishedScanner::~PublishedScanner()
{
    const std::lock_guard<std::mutex> guard(owner.lock);
    owner.pCurrent = nullptr;
}

void* ScanControl::RunScan(MobileDevice& device, Flags_32Bits flags, const ScanClasses& classes)
{
    // Every exception, standard or not, becomes a null buffer, so Scan still reaches EndScan and
    // nothing escapes the worker thread, where it would end the process.
    try {
        return CollectRecords(device, flags, classes);
    } catch (const std::exception& error) {
        Log::Error("ScanVozeradoInfos: the scan failed: %s", error.what());
    } catch (...) {
        Log::Error("ScanVozeradoInfos: the scan failed");
    }
    return nullptr;
}

void* ScanControl::CollectRecords(MobileDevice& device, Flags_32Bits flags, const ScanClasses& classes)
{
    // The manifest's read is the scan's first long step: a stop reaches it before any scanner runs.
    if (device.GetBackupManifest(&stop) == nullptr || stop) {
        return nullptr;
    }
    CreateDirs(GetDeviceTempDir(device));

    std::vector<std::unique_ptr<VozeradoInfoBase>> collected;
    bool deviceLost = false;
    for (std::uint32_t i = 0; i < classes.count; ++i) {
        // Each class gets a new scanner, destroyed before the next class starts, so two scanners
        // never run at the same time.
        std::unique_ptr<ScannerBase> scanner = scannerFactory(classes.items[i]);
        if (!scanner) {
            continue;  // a class without a scanner yields nothing
        }
        bool taken = false;
        {
            const PublishedScanner published(*this, *scanner);
            // Every scanner gets the request's flag word as it came in.
            taken = scanner->Scan(flags, &device);
        }
        // The loss is kept across scanners, even those whose results are not taken, so one lost
        // device marks the whole result.
        deviceLost = deviceLost || scanner->deviceLost;
        // A scanner that returns false contributes none of its records; they are destroyed with it
        // at the reset below.
        if (taken) {
            for (auto& record : scanner->results) {
                collected.push_back(std::move(record));
            }
        }
        scanner.reset();
        // A stop discards everything collected so far, not only the current class.
        if (stop) {
            return nullptr;
        }
    }

    // An empty collection is written as a count of 0. The warning is shown only when a buffer is
    // handed over, so a failed write shows no warning.
    void* buffer = WriteVozeradoInfosBuffer(collected);
    if (buffer != nullptr && deviceLost) {
        WarnDeviceLost();
    }
    return buffer;
}

void ScanControl::WarnDeviceLost() const
{
    Log::Info("ScanVozeradoInfos: the device went away during the scan; its results are incomplete");
    if (callbacks_ != nullptr) {
        ShowMessage(*callbacks_, GuiCallback::SHOW_MSGBOX_WARNING, kDeviceLostWarning);
    }
}

} // namespace Corvane
