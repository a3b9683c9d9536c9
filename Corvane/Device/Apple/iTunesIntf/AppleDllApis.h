#pragma once
// Loading Apple's three device-support libraries and binding every AppleApi entry point.
// Binding is all or nothing: LoadAppleDllApis is true only when every name was found.

namespace Corvane {

// Library handles, null until loaded and again after UnloadAppleDllApis.
extern void* g_hCoreFoundation;
extern void* g_hMobileDevice;
extern void* g_hAirTrafficHost;

// Reads the install information (extending PATH), makes the Apple Application Support folder
// and then the Mobile Device Support folder the current folder, loads the three libraries by
// full path and binds iTunesMobileDevice.dll, CoreFoundation.dll and AirTrafficHost.dll names
// in that order. A name not found writes "Cannot Find ProcName: <name>" to the engine log and
// ends the binding with false. A failed binding unloads nothing. Called once, at engine start.
bool LoadAppleDllApis();

// Each binds its library's names in list order and stops at the first one missing.
bool BindMobileDeviceApis();
bool BindCoreFoundationApis();
bool BindAirTrafficHostApis();

// Frees each loaded library (CoreFoundation, then iTunesMobileDevice, then AirTrafficHost),
// sets its handle to null and clears AppleApi. No Apple function may be called afterwards.
void UnloadAppleDllApis();

} // namespace Corvane
