/*
 * Implements the C exports the program calls. Each body runs inside GuardExport, so an exception
 * is logged and becomes the export's failure value. Device exports first turn the program's handle
 * into a counted reference through ListedDevice, which asks the engine's device manager. The
 * engine's objects come from EngineDeviceManager, EngineBackup and EngineScanControl, which are
 * null before Lib_Initialize and after Lib_Terminate, so the exports check for null before using
 * them.
 */
#include "Corvane/Api/CorvaneExports.h"

#include "Corvane/Api/EngineBanner.h"
#include "Corvane/Api/EngineGlobals.h"
#include "Corvane/Api/ExportGuard.h"
#include "Corvane/Api/MobileDeviceManager.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Device/Apple/MobileDevice.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/ScanDriver.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

using namespace Corvane;

namespace {

// A reference to the listed device the handle names, held for the call; empty when the engine
// is not started or the handle names no listed device (which is logged).
ScopedDeviceRef ListedDevice(const void* handle, const char* exportName)
{
    MobileDeviceManager* manager = EngineDeviceManager();
    // AcquireListedDevice looks the handle up and takes the reference under the manager's lock, so
    // the device cannot be released between the lookup and the reference.
    ScopedDeviceRef device = manager != nullptr ? manager->AcquireListedDevice(handle) : ScopedDeviceRef(nullptr);
    if (device.get() == nullptr) {
        Log::Error("%s: the device handle %p is not a listed device", exportName, handle);
    }
    return device;
}

} // namespace

extern "C" {

std::int32_t Lib_GetDeviceState(void* device)
{
    return GuardExport(__func__, std::int32_t{DS_FAILED}, [&]() -> std::int32_t {
        const ScopedDeviceRef listed = ListedDevice(device, __func__);
        // The reference lives until the lambda returns, so a removal meanwhile cannot free the
        // device while GetState runs.
        return listed.get() != nullptr ? listed.get()->GetState() : DS_FAILED;
    });
}

void Lib_AsyncStopScanRI()
{
    // No device is involved: the stop goes to whatever scan the scan control is running.
    GuardExport(__func__, [] { AsyncStopScanRI(EngineScanControl()); });
}

void Lib_AsyncScanVozeradoInfos(void* device, Flags_32Bits flags, const ScanClasses* classes, CorvaneScanDoneFunc done)
{
    GuardExport(__func__, [&] {
        const ScopedDeviceRef listed = ListedDevice(device, __func__);
        if (listed.get() == nullptr) {
            // A refused request still completes: done gets null on the calling thread, so a caller
            // that waits for done is not left waiting.
            if (done != nullptr) {
                done(nullptr);
            }
            return;
        }
        // The scan takes a reference of its own before this one is dropped.
        AsyncScanVozeradoInfos(EngineScanControl(), listed.get(), flags, classes, done);
    });
}

void* Lib_ScanVozeradoInfos(void* device, Flags_32Bits flags, const ScanClasses* classes)
{
    return GuardExport(__func__, static_cast<void*>(nullptr), [&]() -> void* {
        const ScopedDeviceRef listed = ListedDevice(device, __func__);
        return listed.get() != nullptr ? ScanVozeradoInfos(EngineScanControl(), listed.get(), flags, classes) : nullptr;
    });
}

void Lib_AbortAMBackUpImmediately()
{
    GuardExport(__func__, [] {
        // Null outside the Lib_Initialize to Lib_Terminate span, when there is nothing to abort.
        if (AppleMobileBackup* backup = EngineBackup()) {
            backup->AbortAMBackUpImmediately();
        }
    });
}

bool Lib_StartAMBackUp(void* device, std::int32_t mode)
{
    return GuardExport(__func__, false, [&] {
        AppleMobileBackup* backup = EngineBackup();
        std::string udid;
        {
            // The backup works from the device's identifier alone; the device is not used after
            // this.
            const ScopedDeviceRef listed = ListedDevice(device, __func__);
            // Both checks come before the identifier is read, so a refused call touches neither
            // the device nor the backup root.
            if (listed.get() == nullptr || backup == nullptr) {
                return false;
            }
            // The device info holds the identifier as UTF-16; the backup takes UTF-8.
            udid = WideToUtf8(listed.get()->info.QueryInfo(kDeviceUuidKey));
        }
        const std::string rootDir = ToSystemPath(GetBackupRootDir());
        // Runs after the device reference is dropped at the closing brace; mode is passed on as
        // given.
        return backup->StartAMBackUp(udid, rootDir, mode);
    });
}

void* Lib_GetItemsOfDeviceDir(void* device, const char16_t* folder)
{
    return GuardExport(__func__, static_cast<void*>(nullptr), [&]() -> void* {
        MobileDeviceManager* manager = EngineDeviceManager();
        // Only the folder is checked here; the manager looks up the handle itself and holds its
        // lock for the whole listing, so a handle that is not listed gives null without
        // ListedDevice's log line.
        if (manager == nullptr || folder == nullptr) {
            return nullptr;
        }
        return manager->GetItemsOfDeviceDir(device, WideToUtf8(folder));
    });
}

void* Lib_GetDeviceInfoMap(void* device)
{
    return GuardExport(__func__, static_cast<void*>(nullptr), [&]() -> void* {
        MobileDeviceManager* manager = EngineDeviceManager();
        // As with the folder listing, the handle is checked by the manager under its lock.
        return manager != nullptr ? manager->GetDeviceInfoMap(device) : nullptr;
    });
}

bool Lib_StartListening()
{
    return GuardExport(__func__, false, [] {
        MobileDeviceManager* manager = EngineDeviceManager();
        // The short-circuit skips StartListening when the engine has not started.
        return manager != nullptr && manager->StartListening();
    });
}

GUI_CALLBACKS* Lib_GetGuiCallbacksPtr()
{
    // Not wrapped by GuardExport: taking a member's address cannot throw.
    MobileDeviceManager* manager = EngineDeviceManager();
    return manager != nullptr ? &manager->callbacks : nullptr;
}

CorvaneFreeBufferFunc Lib_GetFreeBufferFunc(CorvaneFreeBufferFunc* slot)
{
    if (slot != nullptr) {
        *slot = &FreePersistentBuffer;
    }
    return &FreePersistentBuffer;
}

std::int32_t Lib_Terminate()
{
    // -1 is returned only when the shutdown throws.
    return GuardExport(__func__, std::int32_t{-1}, [] {
        // Every engine thread ends before Apple's libraries go and before anything is freed, so
        // no thread runs code of the libraries or of this one once it may be unloaded.
        StopEngineThreads();
        UnloadAppleDllApis();
        LogExitBanner();
        // The exit banner is logged before the globals, and the log they own, are freed;
        // FreeEngineGlobals gives 0, which becomes the export's result.
        return FreeEngineGlobals();
    });
}

bool Lib_Initialize()
{
    return GuardExport(__func__, false, [] {
        // InitEngineGlobals frees any globals from an earlier start before making new ones.
        InitEngineGlobals();
        // On a failed binding the globals stay made and no start banner is logged.
        if (!LoadAppleDllApis()) {
            return false;
        }
        LogStartBanner();
        return true;
    });
}

} // extern "C"
