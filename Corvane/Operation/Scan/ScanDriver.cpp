#include "Corvane/Operation/Scan/ScanDriver.h"

namespace Corvane {

void* ScanVozeradoInfos(MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes)
{
    return g_pScanControl != nullptr ? g_pScanControl->Scan(device, flags, classes) : nullptr;
}

void AsyncScanVozeradoInfos(MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes,
                            ScanDoneCallback done)
{
    if (g_pScanControl != nullptr) {
        g_pScanControl->AsyncScan(device, flags, classes, done);
    } else if (done != nullptr) {
        done(nullptr);
    }
}

void AsyncStopScanRI()
{
    if (g_pScanControl != nullptr) {
        g_pScanControl->Stop();
    }
}

} // namespace Corvane
