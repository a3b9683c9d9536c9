#pragma once
// The program's binding to the engine library: it is loaded at run time from the program's own
// folder, its 13 exports are resolved into the pointers of EngineApi.h, and it is started and
// stopped here.
#include <QString>

namespace ZOVed {

// The engine library's module handle; null when loading it failed or an export is missing.
extern void* g_hDll;

// The full path of the engine library: the program's folder and the platform's file name for
// `Corvane`. Absolute, so it stays right after the engine changes the current folder.
QString EngineLibraryPath();

// Loads the library at `path` and resolves all 13 exports, in a fixed order, each stored as it is
// found. The module handle, or null when the library does not load or a name is missing.
void* Lib_LoadDLLApis(const QString& path);

// Finds, loads, binds and initialises the engine and fetches its buffer-free function. True only
// when all of that succeeded. Called once, on the splash window's loader thread.
bool g_LoadLib();

// Terminates the engine and unloads it; every engine pointer is null afterwards, so nothing can
// call into the unloaded library. Called once, when the main window goes.
void g_FreeLib();

} // namespace ZOVed
