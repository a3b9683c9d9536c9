#include "tests/PlatformStandIns/MobileDevice/AppleLibraries.h"

#include <dlfcn.h>

#include <stdexcept>
#include <vector>

// Members initialize in declaration order, so CoreFoundation.dll loads first; if a later load
// throws, the handles already loaded are closed.
AppleLibraries::AppleLibraries(const SimInstall& install)
    : coreFoundation(Load(install.InstallDir(SimInstall::kAppSupportKey) + "CoreFoundation.dll")),
      mobileDevice(Load(install.InstallDir(SimInstall::kMobileDeviceKey) + "iTunesMobileDevice.dll")),
      airTrafficHost(Load(install.InstallDir(SimInstall::kMobileDeviceKey) + "AirTrafficHost.dll"))
{
}

void AppleLibraries::Unload::operator()(void* handle) const
{
    dlclose(handle);
}

AppleLibraries::Handle AppleLibraries::Load(const std::string& path)
{
    // RTLD_NOW resolves every import at load, so a missing one fails here rather than at first
    // call.
    Handle handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle)
        throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    return handle;
}

void* AppleLibraries::Symbol(Library library, const char* name) const
{
    const Handle& handle = library == Library::CoreFoundation ? coreFoundation
                         : library == Library::MobileDevice   ? mobileDevice
                                                              : airTrafficHost;
    return dlsym(handle.get(), name);
}

std::string AppleApi::Text(CFTypeRef string) const
{
    const auto ref = static_cast<CFStringRef>(string);
    if (ref == nullptr)
        return "<null>";
    // Three UTF-8 bytes per UTF-16 unit plus a terminator is always enough; 5 units take at most
    // 16 bytes.
    std::vector<char> buffer(static_cast<size_t>(CFStringGetLength(ref)) * 3 + 1);
    if (!CFStringGetCString(ref, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8))
        return "<unreadable>";
    return buffer.data();
}
