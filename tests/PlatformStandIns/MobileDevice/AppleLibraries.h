#pragma once

#include <memory>
#include <string>

#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"
#include "tests/Support/SimInstall.h"

// The three stand-in libraries of a simulated installation, loaded by full path in the engine's
// order (CoreFoundation.dll from its own folder first) and unloaded in reverse, with the entry
// points the tests call.
class AppleLibraries {
public:
    enum class Library { CoreFoundation, MobileDevice, AirTrafficHost };

    explicit AppleLibraries(const SimInstall& install);
    AppleLibraries(const AppleLibraries&) = delete;
    AppleLibraries& operator=(const AppleLibraries&) = delete;

    // The address of an exported name, or null.
    void* Symbol(Library library, const char* name) const;

    template <class F>
    F Function(Library library, const char* name) const
    {
        return reinterpret_cast<F>(Symbol(library, name));
    }

private:
    struct Unload {
        void operator()(void* handle) const;
    };
    using Handle = std::unique_ptr<void, Unload>;
    static Handle Load(const std::string& path);

    // Declared in load order, so they unload in reverse.
    Handle coreFoundation;
    Handle mobileDevice;
    Handle airTrafficHost;
};

// The entry points by their own names, as pointers of their own types.
#define STANDIN_CF(name) const decltype(&::name) name = libraries.Function<decltype(&::name)>(AppleLibraries::Library::CoreFoundation, #name)
#define STANDIN_AMD(name) const decltype(&::name) name = libraries.Function<decltype(&::name)>(AppleLibraries::Library::MobileDevice, #name)

struct AppleApi {
    explicit AppleApi(const AppleLibraries& loaded) : libraries(loaded) {}

    const AppleLibraries& libraries;
    STANDIN_CF(CFRelease);
    STANDIN_CF(__CFStringMakeConstantString);
    STANDIN_CF(CFStringGetLength);
    STANDIN_CF(CFStringGetCString);
    STANDIN_CF(CFNumberGetValue);
    STANDIN_CF(CFBooleanGetValue);
    STANDIN_CF(CFDictionaryGetValue);
    STANDIN_CF(StandInCFLiveObjectCount);
    STANDIN_AMD(AMDeviceNotificationSubscribe);
    STANDIN_AMD(AMDeviceNotificationUnsubscribe);
    STANDIN_AMD(StandInLookAtDevicesNow);
    STANDIN_AMD(AMDeviceGetInterfaceType);
    STANDIN_AMD(AMDeviceConnect);
    STANDIN_AMD(AMDeviceDisconnect);
    STANDIN_AMD(AMDeviceIsPaired);
    STANDIN_AMD(AMDevicePair);
    STANDIN_AMD(AMDeviceValidatePairing);
    STANDIN_AMD(AMDeviceStartSession);
    STANDIN_AMD(AMDeviceStopSession);
    STANDIN_AMD(AMDeviceCopyValue);
    STANDIN_AMD(AMDeviceCopyDeviceIdentifier);
    STANDIN_AMD(AMDeviceStartService);
    STANDIN_AMD(AMDObserveNotification);
    STANDIN_AMD(AMDListenForNotifications);
    STANDIN_AMD(AFCConnectionOpen);
    STANDIN_AMD(AFCDirectoryOpen);
    STANDIN_AMD(AFCDirectoryRead);
    STANDIN_AMD(AFCDirectoryClose);
    STANDIN_AMD(AFCFileInfoOpen);
    STANDIN_AMD(AFCKeyValueRead);
    STANDIN_AMD(AFCKeyValueClose);
    STANDIN_AMD(AFCFileRefOpen);
    STANDIN_AMD(AFCFileRefRead);
    STANDIN_AMD(AFCFileRefClose);

    // The text of a CF string, or "<null>".
    std::string Text(CFTypeRef string) const;
    CFStringRef Constant(const char* text) const { return __CFStringMakeConstantString(text); }
};

#undef STANDIN_CF
#undef STANDIN_AMD
