#include "Corvane/Api/EngineGlobals.h"

#include "Corvane/Api/MobileDeviceManager.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/ScanControl.h"
#include "Corvane/Operation/Scan/TempRootClearing.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

#include <utility>

namespace Corvane {

namespace {

constexpr char kLogFileName[] = "DezeravUveduZiraruzi.log";
constexpr char kProcessLabel[] = "Sorbel zUdodu Vozerado";

// The log of one engine run, open for as long as anything else of the run exists.
class EngineLogFile {
public:
    EngineLogFile() { Log::Open(kLogFileName, kProcessLabel); }
    ~EngineLogFile() { Log::Close(); }
    EngineLogFile(const EngineLogFile&) = delete;
    EngineLogFile& operator=(const EngineLogFile&) = delete;
};

// Members are made in the order they are declared and freed in the reverse order: the log first
// and last, and the backup driver and the scan control, which read the program's callbacks inside
// the manager, freed before the manager.
class EngineGlobals {
public:
    EngineGlobals() { MediaInfoReader::CreateEngineReader(); }
    ~EngineGlobals() { MediaInfoReader::FreeEngineReader(); }
    EngineGlobals(const EngineGlobals&) = delete;
    EngineGlobals& operator=(const EngineGlobals&) = delete;

    EngineLogFile log;
    TempRootClearing tempRootClearing{GetTempRootDir(), GetClearedTempRootDir()};
    MobileDeviceManager deviceManager;
    AppleMobileBackup backup{deviceManager.callbacks};
    ScanControl scanControl{CreateScanner, &deviceManager.callbacks};
};

// A plain pointer on purpose: the globals are made by Lib_Initialize and freed by Lib_Terminate,
// never by the exit handlers. Those free statics in the reverse order they were made, so an owner
// of static life would free the globals after the log's state and the reader's pointer, which
// freeing them still uses, were gone. After a failed start the program ends without
// Lib_Terminate, and the globals end with the process.
EngineGlobals* g_engine = nullptr;

} // namespace

void InitEngineGlobals()
{
    FreeEngineGlobals();
    g_engine = new EngineGlobals;
}

void StopEngineThreads()
{
    if (!g_engine) {
        return;
    }
    g_engine->deviceManager.StopListening();
    g_engine->backup.AbortAndWait();
    g_engine->scanControl.Stop();
    g_engine->scanControl.WaitForScanEnd();
}

std::int32_t FreeEngineGlobals()
{
    delete std::exchange(g_engine, nullptr);
    return 0;
}

MobileDeviceManager* EngineDeviceManager()
{
    return g_engine ? &g_engine->deviceManager : nullptr;
}

AppleMobileBackup* EngineBackup()
{
    return g_engine ? &g_engine->backup : nullptr;
}

ScanControl* EngineScanControl()
{
    return g_engine ? &g_engine->scanControl : nullptr;
}

} // namespace Corvane
