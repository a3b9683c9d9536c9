#include "Corvane/Api/EngineGlobals.h"

#include "Corvane/Api/MobileDeviceManager.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/ScanControl.h"
#include "Corvane/Operation/Scan/TempRootClearing.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

#include <memory>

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

std::unique_ptr<EngineGlobals> g_engine;

} // namespace

void InitEngineGlobals()
{
    g_engine.reset();
    g_engine = std::make_unique<EngineGlobals>();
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
    g_engine.reset();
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
