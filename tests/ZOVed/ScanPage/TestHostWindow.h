#pragma once
// A window that holds the scan page as the main window does: the page goes into its client area
// beside a stand-in for the home pages, engine events are handed to the page, and a close request
// asks the page's close-query handler.
#include <QVBoxLayout>
#include <QWidget>

#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/ScanPage/TScanFrame.h"

namespace ScanPageTesting {

class TestHostWindow : public QWidget {
public:
    TestHostWindow()
    {
        resize(1095, 686);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        homeButton = new QWidget(this);
        homeButton->hide();
        column->addWidget(homeButton);
        clientArea = new QWidget(this);
        auto* client = new QVBoxLayout(clientArea);
        client->setContentsMargins(0, 0, 0, 0);
        pageControl = new QWidget(clientArea);
        client->addWidget(pageControl);
        column->addWidget(clientArea, 1);
    }

    ZOVed::ScanPageHost Host()
    {
        ZOVed::ScanPageHost host;
        host.window = this;
        host.clientArea = clientArea;
        host.pageControl = pageControl;
        host.homeButton = homeButton;
        host.closeQuery = &closeQuery;
        host.deviceName = [](void* device) { return QStringLiteral("Device %1").arg(reinterpret_cast<quintptr>(device)); };
        host.deviceInfo = [](void*) {
            return ZOVed::DeviceInfoRows{{"SerialNumber", "F2LSAMPLE001"}, {"DeviceName", "Sample zUdodu"}};
        };
        return host;
    }

    // What the main window's close button asks; true when the window may close.
    bool AskToClose()
    {
        bool canClose = true;
        if (closeQuery) {
            closeQuery(canClose);
        }
        return canClose;
    }

    QWidget* clientArea;
    QWidget* pageControl;
    QWidget* homeButton;
    std::function<void(bool&)> closeQuery;

protected:
    bool event(QEvent* event) override
    {
        if (ZOVed::ProgramEvent::IsProgramMessage(*event) && ZOVed::ScanFrame != nullptr) {
            ZOVed::ScanFrame->WM_Dispatch(static_cast<ZOVed::ProgramEvent&>(*event));
            return true;
        }
        return QWidget::event(event);
    }
};

} // namespace ScanPageTesting
