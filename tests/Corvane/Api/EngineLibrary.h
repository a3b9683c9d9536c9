#pragma once
// The engine library loaded as the program loads it: by path at run time, its 13 exports
// resolved by name. Unloaded when the object goes.
#include "Corvane/Api/CorvaneExports.h"

#include <string>
#include <vector>

// The 13 exports in the order the program resolves them.
#define ENGINE_EXPORTS(X)                                                                           \
    X(Lib_GetDeviceState) X(Lib_AsyncStopScanRI) X(Lib_AsyncScanVozeradoInfos) X(Lib_ScanVozeradoInfos) \
    X(Lib_AbortAMBackUpImmediately) X(Lib_StartAMBackUp) X(Lib_GetItemsOfDeviceDir)                   \
    X(Lib_GetDeviceInfoMap) X(Lib_StartListening) X(Lib_GetGuiCallbacksPtr) X(Lib_GetFreeBufferFunc)   \
    X(Lib_Terminate) X(Lib_Initialize)
#define DECLARE_ENGINE_EXPORT(name) decltype(&::name) name = nullptr;

namespace Corvane::Testing {

class EngineLibrary {
public:
    // Fails the test (and leaves the pointers null) when the library or a name is missing.
    EngineLibrary();
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr && Lib_Initialize != nullptr; }

    // The names the program resolves, in its order.
    static const std::vector<std::string>& ExportNames();

    ENGINE_EXPORTS(DECLARE_ENGINE_EXPORT)

private:
    void* handle_ = nullptr;
};

} // namespace Corvane::Testing
