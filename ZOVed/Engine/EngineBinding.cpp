#include "ZOVed/Engine/EngineBinding.h"

#include "ZOVed/Engine/EngineApi.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

// The exports in the order they are resolved; the first missing name ends the binding.
#define ZOVED_ENGINE_EXPORTS(X)                                                                      \
    X(Lib_GetDeviceState) X(Lib_AsyncStopScanRI) X(Lib_AsyncScanVozeradoInfos) X(Lib_ScanVozeradoInfos) \
    X(Lib_AbortAMBackUpImmediately) X(Lib_StartAMBackUp) X(Lib_GetItemsOfDeviceDir)                   \
    X(Lib_GetDeviceInfoMap) X(Lib_StartListening) X(Lib_GetGuiCallbacksPtr) X(Lib_GetFreeBufferFunc)   \
    X(Lib_Terminate) X(Lib_Initialize)

namespace ZOVed {

void* g_hDll = nullptr;

namespace {

constexpr const char* kEngineFileName = "libCorvane.so";

template <typename Function>
bool Resolve(void* library, const char* name, Function& pointer)
{
    pointer = reinterpret_cast<Function>(dlsym(library, name));
    return pointer != nullptr;
}

// The running executable's folder, read from the system rather than from the application
// object, because the loader thread asks for it.
std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const auto executable = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

} // namespace

QString EngineLibraryPath()
{
    return QString::fromStdString((ProgramFolder() / kEngineFileName).string());
}

void* Lib_LoadDLLApis(const QString& path)
{
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
#define ZOVED_RESOLVE_EXPORT(name) &&Resolve(library, #name, name)
    const bool all = true ZOVED_ENGINE_EXPORTS(ZOVED_RESOLVE_EXPORT);
#undef ZOVED_RESOLVE_EXPORT
    // A library that lacks a name stays loaded: the names resolved before it keep pointing into
    // it, and the program ends right after a failed binding anyway.
    return all ? library : nullptr;
}

bool g_LoadLib()
{
    g_hDll = Lib_LoadDLLApis(EngineLibraryPath());
    if (g_hDll == nullptr || !Lib_Initialize()) {
        return false;
    }
    Lib_GetFreeBufferFunc(&g_pfnLibFreePersistentBuffer);
    return true;
}

void g_FreeLib()
{
    if (g_hDll == nullptr) {
        return;
    }
    Lib_Terminate();
    g_pfnLibFreePersistentBuffer = nullptr;
#define ZOVED_CLEAR_EXPORT(name) name = nullptr;
    ZOVED_ENGINE_EXPORTS(ZOVED_CLEAR_EXPORT)
#undef ZOVED_CLEAR_EXPORT
    dlclose(g_hDll);
    g_hDll = nullptr;
}

} // namespace ZOVed
