/*
 * Routes the scan page's engine calls to file-local functions that record each call into the
 * FakeEngine reached through g_engine. The constructor installs them into the program's engine
 * pointers and the destructor sets them back to null, so the fake works only while one FakeEngine
 * is alive. Freed buffers are counted and then released by the engine's real free, and Buffer
 * allocates with the matching allocator.
 */
#include "tests/ZOVed/ScanPage/FakeEngine.h"

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "ZOVed/Engine/EngineApi.h"

namespace ScanPageTesting {

namespace {

FakeEngine* g_engine = nullptr;

bool StartBackup(void* device, std::int32_t mode)
{
    g_engine->backups.push_back(device);
    // The device is noted even when the start is refused; a start succeeds only for mode 0 while
    // backupStarts is true.
    return mode == 0 && g_engine->backupStarts;
}

void Abort()
{
    ++g_engine->aborts;
}

void Scan(void* device, Corvane::Flags_32Bits flags, const Corvane::ScanClasses* classes, CorvaneScanDoneFunc done)
{
    // The class list is copied, so the request outlives the caller's array; done is kept so the
    // test can end the scan later.
    g_engine->scans.push_back({device, flags.bits, {classes->items, classes->items + classes->count}, done});
}

void Stop()
{
    ++g_engine->stops;
}

GUI_CALLBACKS* Callbacks()
{
    return &g_engine->callbacks;
}

void Free(void* buffer)
{
    ++g_engine->buffersFreed;
    Corvane::FreePersistentBuffer(buffer);
}

} // namespace

FakeEngine::FakeEngine()
{
    g_engine = this;
    ZOVed::Lib_StartAMBackUp = StartBackup;
    ZOVed::Lib_AbortAMBackUpImmediately = Abort;
    ZOVed::Lib_AsyncScanVozeradoInfos = Scan;
    ZOVed::Lib_AsyncStopScanRI = Stop;
    ZOVed::Lib_GetGuiCallbacksPtr = Callbacks;
    ZOVed::g_pfnLibFreePersistentBuffer = Free;
}

FakeEngine::~FakeEngine()
{
    ZOVed::Lib_StartAMBackUp = nullptr;
    ZOVed::Lib_AbortAMBackUpImmediately = nullptr;
    ZOVed::Lib_AsyncScanVozeradoInfos = nullptr;
    ZOVed::Lib_AsyncStopScanRI = nullptr;
    ZOVed::Lib_GetGuiCallbacksPtr = nullptr;
    ZOVed::g_pfnLibFreePersistentBuffer = nullptr;
    g_engine = nullptr;
}

// Allocated by the engine's own allocator, so Free, or the program, can release it like a real
// scan buffer.
void* FakeEngine::Buffer(const std::vector<std::uint8_t>& content)
{
    return Corvane::AllocatePersistentBuffer(content);
}

} // namespace ScanPageTesting
