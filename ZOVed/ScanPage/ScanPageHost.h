#pragma once
// What the scan page needs of the window that holds it: where it goes, what it hides while a pass
// runs, the "go back to home" button it shows with the results, the window's close-query hook
// and two questions about devices. The main window fills it; tests fill it with widgets of their
// own.
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

namespace ZOVed {

using DeviceInfoRows = QList<QPair<QString, QString>>;  // key, value, in the registry's order

struct ScanPageHost {
    QWidget* window = nullptr;       // owner of the page; receives the engine's posted events
    QWidget* clientArea = nullptr;   // the area between title bar and status bar, with a layout
    QWidget* pageControl = nullptr;  // the home pages, hidden while the page is shown
    QWidget* homeButton = nullptr;   // "go back to home", shown with the results
    std::function<void(bool& canClose)>* closeQuery = nullptr;  // the window's close-query hook
    std::function<QString(void* device)> deviceName;          // display name, empty when unknown
    std::function<DeviceInfoRows(void* device)> deviceInfo;   // empty when the device is unknown
};

} // namespace ZOVed
