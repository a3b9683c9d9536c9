#pragma once
// The phases of one recovery pass on the scan page.
#include <cstdint>

namespace ZOVed {

enum SCAN_PAGE_STATE : std::int32_t {
    SPS_HOME = 0,        // page hidden; the main window shows its own pages
    SPS_BACKING_UP = 1,  // the engine backs the device up
    SPS_SCANNING = 2,    // the engine scans the backup and the device
    SPS_RESULTS = 3,     // the records found are shown by category
};

} // namespace ZOVed
