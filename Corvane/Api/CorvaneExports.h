#pragma once
// The engine library's whole interface: 13 functions with C linkage and plain names, which the
// program resolves by name after loading the library. Call Lib_Initialize once first and
// Lib_Terminate once last. A device handle is one the engine announced through
// pfnOnDeviceConnected and has not yet announced through pfnOnDeviceDisconnected; any other
// handle is refused. Every buffer returned is freed with the function Lib_GetFreeBufferFunc
// hands out. No exception leaves these functions: a failure is logged and gives the failure
// value named below.
#include "Corvane/Api/GuiCallbacks.h"
#include "Corvane/Operation/Scan/Records/Flags_32Bits.h"
#include "Corvane/Operation/Scan/Records/SimpleFlatArray.h"

#include <cstdint>

#if defined(CORVANE_BUILDING_LIBRARY)
#define CORVANE_API __attribute__((visibility("default")))
#else
#define CORVANE_API
#endif

extern "C" {

using CorvaneFreeBufferFunc = void (*)(void* buffer);
using CorvaneScanDoneFunc = void (*)(void* buffer);

// The device's DEVICE_STATE; DS_FAILED for a handle not listed.
CORVANE_API std::int32_t Lib_GetDeviceState(void* device);
// Asks the running scan to stop; it then completes with null.
CORVANE_API void Lib_AsyncStopScanRI();
// Starts a scan and returns at once; done receives the VozeradoInfosBuffer or null, once, on the
// scan thread (on the calling thread when the request is refused at once).
CORVANE_API void Lib_AsyncScanVozeradoInfos(void* device, Corvane::Flags_32Bits flags,
                                            const Corvane::ScanClasses* classes, CorvaneScanDoneFunc done);
// The same scan on the calling thread: the VozeradoInfosBuffer, or null.
CORVANE_API void* Lib_ScanVozeradoInfos(void* device, Corvane::Flags_32Bits flags,
                                        const Corvane::ScanClasses* classes);
// Ends a running backup and reports OPERATION_CANCELLED at once.
CORVANE_API void Lib_AbortAMBackUpImmediately();
// Starts a backup (mode 0) or restore (mode 1) of the device; false for any other mode, a handle
// not listed, or a backup tool that cannot be started.
CORVANE_API bool Lib_StartAMBackUp(void* device, std::int32_t mode);
// The listing of a device folder (zero-terminated UTF-16) as a DeviceDirItemsBuffer, or null.
CORVANE_API void* Lib_GetItemsOfDeviceDir(void* device, const char16_t* folder);
// The device's information map as a DeviceInfoMapBuffer, or null.
CORVANE_API void* Lib_GetDeviceInfoMap(void* device);
// Subscribes to device arrivals and removals (once); true while subscribed.
CORVANE_API bool Lib_StartListening();
// The engine's GUI_CALLBACKS record, valid from Lib_Initialize to Lib_Terminate.
CORVANE_API GUI_CALLBACKS* Lib_GetGuiCallbacksPtr();
// Stores the engine's buffer-free function into *slot (when slot is not null) and returns it.
CORVANE_API CorvaneFreeBufferFunc Lib_GetFreeBufferFunc(CorvaneFreeBufferFunc* slot);
// Stops listening, ends a running backup and scan and waits for their threads, unbinds Apple's
// libraries and frees everything; afterwards the library may be unloaded. Returns 0.
CORVANE_API std::int32_t Lib_Terminate();
// Starts the engine and binds Apple's libraries; false when the binding fails.
CORVANE_API bool Lib_Initialize();

} // extern "C"
