#pragma once
// The main window as the scan page's host: its client area, home pages, "go back to home" button,
// close-query hook and display names, and the device registry for the pass's device.
#include "ZOVed/ScanPage/ScanPageHost.h"

namespace ZOVed {

class TMainForm;

ScanPageHost MainFormScanPageHost(TMainForm& form);

} // namespace ZOVed
