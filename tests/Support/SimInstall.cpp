/*
 * Runs the make-sim-install script into the temporary folder, then reads the registry file it
 * wrote. The members are built in declaration order (folder, root, registry), so the registry is
 * read only after the script has run.
 */
#include "tests/Support/SimInstall.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

std::filesystem::path MakeInstall(const std::filesystem::path& root)
{
    const std::string command =
        std::string("'") + MAKE_SIM_INSTALL + "' --libs '" + STANDINS_DIR + "' '" + root.string() + "'";
    // A nonzero exit from the script throws.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("make-sim-install failed: " + command);
    return root;
}

}  // namespace

SimInstall::SimInstall(const std::string& folderName)
    : root(MakeInstall(folder.Path() / folderName)), registry(root / "registry.reg")
{
    std::filesystem::create_directories(Scratch());
}

std::string SimInstall::InstallDir(const char* key) const
{
    // Empty when the key or its InstallDir value is absent.
    return registry.Value(key, "InstallDir").value_or("");
}

bool SimInstall::LookAtDevicesNow() const
{
    const std::string path = InstallDir(kMobileDeviceKey) + "iTunesMobileDevice.dll";
    // RTLD_NOLOAD only finds a library that is already loaded and never loads it; dlclose gives
    // back the reference this call added.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    using Look = uint32_t (*)();
    const auto look = reinterpret_cast<Look>(dlsym(library, "StandInLookAtDevicesNow"));
    const bool looked = look != nullptr && look() == 0;
    dlclose(library);
    return looked;
}
