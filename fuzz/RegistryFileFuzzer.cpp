// The registry export file, as the engine reads its values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Corvane/Common/Platform/RegistryText.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Corvane::Fuzzing::FuzzInputFile folder;
    const auto path = folder.Write("registry.reg", data, size);
    setenv("CORVANE_REGISTRY", path.c_str(), 1);
    // Two of the values the engine reads at start-up, under each hive.
    for (const auto hive : {Corvane::RegistryHive::LocalMachine, Corvane::RegistryHive::CurrentUser}) {
        Corvane::ReadRegistryText(hive, u"Software\\Apple Inc.\\Apple Mobile Device Support", u"InstallDir");
        Corvane::ReadRegistryText(hive, u"Software\\Apple Computer, Inc.\\iTunes", u"Version");
    }
    return 0;
}
