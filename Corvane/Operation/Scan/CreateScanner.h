#pragma once
// The scanner of one record class.
#include <memory>

#include "Corvane/Operation/Scan/Records/RecordTypes.h"
#include "Corvane/Operation/Scan/ScannerBase.h"

namespace Corvane {

// A new scanner of the class, or null for a value that names no class.
std::unique_ptr<ScannerBase> CreateScanner(RI_CLASS riClass);

} // namespace Corvane
