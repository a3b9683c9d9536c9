#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"

#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApiNames.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleInstallInfo.h"

#include <dlfcn.h>
#include <unistd.h>

namespace Corvane {

void* g_hCoreFoundation = nullptr;
void* g_hMobileDevice = nullptr;
void* g_hAirTrafficHost = nullptr;

namespace {

void* LoadLibraryFile(const std::u16string& folder, const char16_t* fileName)
{
    // Resolved at once, as the Windows loader resolves imports; a library that cannot be
    // loaded leaves its handle null and shows as its first name not found.
    return dlopen(ToSystemPath(folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void MakeCurrentFolder(const std::u16string& folder)
{
    // Apple's libraries look for their own files relative to the current folder. A failure
    // shows later, as a library or a name that cannot be found.
    [[maybe_unused]] const int result = chdir(ToSystemPath(folder).c_str());
}

bool BindApis(void* library, std::span<const AppleApiName> names)
{
    for (const AppleApiName& entry : names) {
        // A null handle would make dlsym search every loaded library.
        void* address = library ? dlsym(library, entry.name) : nullptr;
        if (!address) {
            Log::Error("Cannot Find ProcName: %s", entry.name);
            return false;
        }
        entry.store(reinterpret_cast<AppleProc>(address));
    }
    return true;
}

void CloseLibrary(void*& library)
{
    if (library) {
        dlclose(library);
        library = nullptr;
    }
}

} // namespace

bool BindMobileDeviceApis() { return BindApis(g_hMobileDevice, MobileDeviceApiNames()); }
bool BindCoreFoundationApis() { return BindApis(g_hCoreFoundation, CoreFoundationApiNames()); }
bool BindAirTrafficHostApis() { return BindApis(g_hAirTrafficHost, AirTrafficHostApiNames()); }

bool LoadAppleDllApis()
{
    if (!ReadAppleInstallInfo())
        return false;
    MakeCurrentFolder(AppleInstallInfo::appSupportDir);
    g_hCoreFoundation = LoadLibraryFile(AppleInstallInfo::appSupportDir, u"CoreFoundation.dll");
    MakeCurrentFolder(AppleInstallInfo::mobileDeviceSupportDir);
    g_hMobileDevice = LoadLibraryFile(AppleInstallInfo::mobileDeviceSupportDir, u"iTunesMobileDevice.dll");
    g_hAirTrafficHost = LoadLibraryFile(AppleInstallInfo::mobileDeviceSupportDir, u"AirTrafficHost.dll");
    // Windows also points its library search folder at each library's folder while binding;
    // this platform has no such setting, and every library is loaded by full path anyway.
    return BindMobileDeviceApis() && BindCoreFoundationApis() && BindAirTrafficHostApis();
}

void UnloadAppleDllApis()
{
    CloseLibrary(g_hCoreFoundation);
    CloseLibrary(g_hMobileDevice);
    CloseLibrary(g_hAirTrafficHost);
    AppleApi = AppleApiTable{};
}

} // namespace Corvane
