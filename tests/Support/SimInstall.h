#pragma once

#include <filesystem>
#include <string>

#include "tests/Support/TestFiles.h"
#include "tests/Support/RegistryFile.h"

// A simulated installation made by scripts/make-sim-install in a temporary folder; its folders
// are read back from its registry file, as the engine reads them.
class SimInstall {
public:
    static constexpr const char* kMobileDeviceKey = "HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Mobile Device Support";
    static constexpr const char* kAppSupportKey = "HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Application Support";
    static constexpr const char* kITunesKey = "HKEY_LOCAL_MACHINE\\Software\\Apple Computer, Inc.\\iTunes";
    static constexpr const char* kShellFoldersKey =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

    // folderName: the installation's folder inside the temporary folder.
    explicit SimInstall(const std::string& folderName = "install");

    const std::filesystem::path& Root() const { return root; }
    const RegistryFile& Registry() const { return registry; }
    std::string InstallDir(const char* key) const;
    std::filesystem::path DevicesFolder() const { return InstallDir(kMobileDeviceKey) + "Devices"; }
    // A folder of the temporary tree outside the installation, for building devices in.
    std::filesystem::path Scratch() const { return folder.Path() / "scratch"; }

    // Has the installation's device library, loaded by whoever uses it, look at the devices
    // folder now and returns once every subscriber's callbacks for that look have returned, so
    // a test knows that nothing more comes of the folder as it is. False when the library is
    // not loaded or refuses.
    bool LookAtDevicesNow() const;

private:
    TempFolder folder;
    std::filesystem::path root;
    RegistryFile registry;
};
