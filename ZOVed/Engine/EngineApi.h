#pragma once
// The engine's 13 exports as the program holds them: process-wide function pointers that bear
// the exports' names, null until the engine library is bound. Their types come from the
// engine's own declarations, so a change of signature there cannot go unnoticed here; the
// program never links those functions, it only takes their types.
#include "Corvane/Api/CorvaneExports.h"

namespace ZOVed {

inline decltype(&::Lib_GetDeviceState) Lib_GetDeviceState = nullptr;
inline decltype(&::Lib_AsyncStopScanRI) Lib_AsyncStopScanRI = nullptr;
inline decltype(&::Lib_AsyncScanVozeradoInfos) Lib_AsyncScanVozeradoInfos = nullptr;
inline decltype(&::Lib_ScanVozeradoInfos) Lib_ScanVozeradoInfos = nullptr;
inline decltype(&::Lib_AbortAMBackUpImmediately) Lib_AbortAMBackUpImmediately = nullptr;
inline decltype(&::Lib_StartAMBackUp) Lib_StartAMBackUp = nullptr;
inline decltype(&::Lib_GetItemsOfDeviceDir) Lib_GetItemsOfDeviceDir = nullptr;
inline decltype(&::Lib_GetDeviceInfoMap) Lib_GetDeviceInfoMap = nullptr;
inline decltype(&::Lib_StartListening) Lib_StartListening = nullptr;
inline decltype(&::Lib_GetGuiCallbacksPtr) Lib_GetGuiCallbacksPtr = nullptr;
inline decltype(&::Lib_GetFreeBufferFunc) Lib_GetFreeBufferFunc = nullptr;
inline decltype(&::Lib_Terminate) Lib_Terminate = nullptr;
inline decltype(&::Lib_Initialize) Lib_Initialize = nullptr;

// The engine's FreePersistentBuffer once the engine is bound: every buffer the engine hands the
// program is freed through it and through nothing else.
inline CorvaneFreeBufferFunc g_pfnLibFreePersistentBuffer = nullptr;

} // namespace ZOVed
