#pragma once
// A simulated Apple installation for one test: a registry export naming three install folders,
// the iTunes version and the user's documents folder, all below a temporary folder, which the
// engine is pointed at through CORVANE_REGISTRY.
#include "tests/Support/TestFiles.h"

#include <filesystem>
#include <string>

namespace Corvane {

class AppleInstallFolder {
public:
    AppleInstallFolder() { setenv("CORVANE_REGISTRY", (Root() / "registry.reg").c_str(), 1); }

    const std::filesystem::path& Root() const { return folder_.Path(); }
    std::string MobileDeviceSupportDir() const { return folder_.Dir() + "Mobile Device Support/"; }
    std::string AppSupportDir() const { return folder_.Dir() + "Apple Application Support/"; }
    std::string ITunesDir() const { return folder_.Dir() + "iTunes/"; }

    // `documents` is relative to the root; the iTunes "Version" value is written unless told.
    void WriteRegistry(const std::string& documents, bool withVersion = true) const;
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Root() / relative); }

private:
    TempFolder folder_;
};

} // namespace Corvane
