#pragma once
// The engine's global objects, made by Lib_Initialize and freed by Lib_Terminate: the log, the
// clearing of the temporary root (TempRootClearing), the device manager, the backup driver, the
// scan control and the media-information reader (MediaInfoReader::Engine). One object owns them
// all and makes and frees them in the order they depend on each other; the functions below
// reach them.
#include <cstdint>

namespace Corvane {

class AppleMobileBackup;
class MobileDeviceManager;
class ScanControl;

// Clears the temporary work root, opens the log and makes the global objects.
void InitEngineGlobals();

// Ends every thread the engine runs: no device notification is handled any more, a running
// backup is ended and its worker waited for, a running scan is stopped and its thread waited
// for. Safe to call when nothing runs.
void StopEngineThreads();

// Frees the global objects (releasing the devices still listed without telling the program) and
// closes the log. Call StopEngineThreads first. Returns the log's clean-up status, 0.
std::int32_t FreeEngineGlobals();

// The engine's objects; null before InitEngineGlobals and after FreeEngineGlobals.
MobileDeviceManager* EngineDeviceManager();
AppleMobileBackup* EngineBackup();
ScanControl* EngineScanControl();

} // namespace Corvane
