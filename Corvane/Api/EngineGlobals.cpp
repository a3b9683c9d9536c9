#include "Corvane/Api/EngineGlobals.h"

#include "Corvane/Api/MobileDeviceManager.h"
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/ScanControl.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

namespace Corvane {

MobileDeviceManager* g_pMobileDeviceMgr = nullptr;
AppleMobileBackup* g_pAMBackup = nullptr;

namespace {

constexpr char kLogFileName[] = "DezeravUveduZiraruzi.log";
constexpr char kProcessLabel[] = "Sorbel zUdodu Vozerado";

template <typename T>
void DeleteGlobal(T*& global)
{
    delete global;
    global = nullptr;
}

} // namespace

void InitEngineGlobals()
{
    // What an earlier run extracted is of no use to this one.
    DeleteDirTree(GetTempRootDir(), true);
    Log::Open(kLogFileName, kProcessLabel);
    g_pMobileDeviceMgr = new MobileDeviceManager();
    MobileDeviceManager::s_pInstance = g_pMobileDeviceMgr;
    g_pAMBackup = new AppleMobileBackup(g_pMobileDeviceMgr->callbacks);
    g_pScanControl = new ScanControl();
    MediaInfoReader::CreateEngineReader();
}

void StopEngineThreads()
{
    if (g_pMobileDeviceMgr != nullptr) {
        g_pMobileDeviceMgr->StopListening();
    }
    if (g_pAMBackup != nullptr) {
        g_pAMBackup->AbortAndWait();
    }
    if (g_pScanControl != nullptr) {
        g_pScanControl->Stop();
        g_pScanControl->WaitForScanEnd();
    }
}

std::int32_t FreeEngineGlobals()
{
    MediaInfoReader::FreeEngineReader();
    DeleteGlobal(g_pScanControl);
    // The backup driver reads the program's callbacks inside the manager: it goes first.
    DeleteGlobal(g_pAMBackup);
    MobileDeviceManager::s_pInstance = nullptr;
    DeleteGlobal(g_pMobileDeviceMgr);
    Log::Close();
    return 0;
}

} // namespace Corvane
