// A stand-in for the engine library that starts but cannot listen for devices: the one start-up
// failure the simulated installation cannot bring about. Everything else answers as an engine
// without devices does.
#define CORVANE_BUILDING_LIBRARY
#include "Corvane/Api/CorvaneExports.h"

namespace {

GUI_CALLBACKS s_callbacks{};

void FreeNothing(void*) {}

} // namespace

extern "C" {

std::int32_t Lib_GetDeviceState(void*)
{
    return 1;
}

void Lib_AsyncStopScanRI() {}

void Lib_AsyncScanVozeradoInfos(void*, Corvane::Flags_32Bits, const Corvane::ScanClasses*, CorvaneScanDoneFunc done)
{
    done(nullptr);
}

void* Lib_ScanVozeradoInfos(void*, Corvane::Flags_32Bits, const Corvane::ScanClasses*)
{
    return nullptr;
}

void Lib_AbortAMBackUpImmediately() {}

bool Lib_StartAMBackUp(void*, std::int32_t)
{
    return false;
}

void* Lib_GetItemsOfDeviceDir(void*, const char16_t*)
{
    return nullptr;
}

void* Lib_GetDeviceInfoMap(void*)
{
    return nullptr;
}

bool Lib_StartListening()
{
    return false;
}

GUI_CALLBACKS* Lib_GetGuiCallbacksPtr()
{
    return &s_callbacks;
}

CorvaneFreeBufferFunc Lib_GetFreeBufferFunc(CorvaneFreeBufferFunc* slot)
{
    if (slot != nullptr) {
        *slot = &FreeNothing;
    }
    return &FreeNothing;
}

std::int32_t Lib_Terminate()
{
    return 0;
}

bool Lib_Initialize()
{
    return true;
}

} // extern "C"
