/*
 * Fills a ScanPageHost from the main window's widgets and hooks, and serves a device's details
 * from the registry as rows of key and text.
 */
#include "ZOVed/ScanPage/MainFormScanPageHost.h"

#include <QTabWidget>
#include <QToolButton>

#include "ZOVed/App/TMainForm.h"
#include "ZOVed/Common/DeviceText.h"
#include "ZOVed/Engine/DeviceRegistry.h"

namespace ZOVed {

namespace {

DeviceInfoRows RegistryRows(void* device)
{
    DeviceInfoRows rows;
    SHOW_DEVICE_INFO entry;
    // A copy taken under the registry lock; a null or unlisted device gives no rows, and rows
    // follow the map's unordered iteration.
    if (g_GetDeviceInfo(device, entry)) {
        for (const auto& [key, value] : entry.infos) {
            rows.append({QString::fromLocal8Bit(key), DeviceText(value)});
        }
    }
    return rows;
}

} // namespace

ScanPageHost MainFormScanPageHost(TMainForm& form)
{
    ScanPageHost host;
    host.window = &form;
    host.clientArea = form.ClientArea();
    host.pageControl = form.cxPageControl1;
    host.homeButton = form.SpeedButton5;
    host.closeQuery = &form.OnCloseQuery;
    // Captures the window by reference, like `window`, so the host must not outlive it.
    host.deviceName = [&form](void* device) { return form.GetDeviceName(device); };
    host.deviceInfo = RegistryRows;
    return host;
}

} // namespace ZOVed
