/*
 * Adapts the exported functions to ScanControl; with a null control, a request is refused with a
 * null buffer or null completion, and a stop is dropped.
 */
#include "Corvane/Operation/Scan/ScanDriver.h"

namespace Corvane {

void* ScanVozeradoInfos(ScanControl* control, MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes)
{
    return control != nullptr ? control->Scan(device, flags, classes) : nullptr;
}

void AsyncScanVozeradoInfos(ScanControl* control, MobileDevice* device, Flags_32Bits flags,
                            const ScanClasses* classes, ScanDoneCallback done)
{
    if (control != nullptr) {
        control->AsyncScan(device, flags, classes, done);
    } else if (done != nullptr) {
        done(nullptr);
    }
}

void AsyncStopScanRI(ScanControl* control)
{
    if (control != nullptr) {
        control->Stop();
    }
}

} // namespace Corvane
