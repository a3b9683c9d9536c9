#pragma once
// The scan entry points of the engine's exports, served by the engine's one ScanControl. Without
// it (null: before start-up or after shut-down) every request is refused.
#include "Corvane/Operation/Scan/ScanControl.h"

namespace Corvane {

// Body of Lib_ScanVozeradoInfos: the buffer, or null when refused, stopped or failed.
void* ScanVozeradoInfos(ScanControl* control, MobileDevice* device, Flags_32Bits flags, const ScanClasses* classes);

// Body of Lib_AsyncScanVozeradoInfos: done is called exactly once with the buffer or null. The
// classes record may go away as soon as the call returns.
void AsyncScanVozeradoInfos(ScanControl* control, MobileDevice* device, Flags_32Bits flags,
                            const ScanClasses* classes, ScanDoneCallback done);

// Body of Lib_AsyncStopScanRI: asks the running scan to stop.
void AsyncStopScanRI(ScanControl* control);

} // namespace Corvane
