// The main window around the scan page: every way a pass goes back home (the results' home
// button, Yes in either cancel dialog, the backup tool's error) leaves the window the size it
// had, however often it is taken. The engine is a fake that the test answers for, and the
// registry holds one device it announced.
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/Engine/DeviceRegistry.h"
#include "ZOVed/Engine/EngineApi.h"
#include "ZOVed/ScanPage/MainFormScanPageHost.h"
#include "ZOVed/ScanPage/TScanFrame.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/ScanPage/FakeEngine.h"
#include "tests/ZOVed/ScanPage/ModalAnswer.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace ZOVed;
using namespace ScanPageTesting;

namespace {

int g_device = 0;
void* const kDevice = &g_device;

std::u16string g_deviceName = u"Home zUdodu";

void* DeviceInfoBuffer(void*)
{
    Corvane::PersistentBufferWriter writer;
    writer.WriteU32(2);
    writer.WriteText("SerialNumber");
    writer.WriteWideText(u"F2LHOME0001");
    writer.WriteText("DeviceName");
    writer.WriteWideText(g_deviceName);
    return writer.Release();
}

enum class Road { ResultsHomeButton, YesToBackupCancel, YesToScanCancel, BackupError };

} // namespace

Q_DECLARE_METATYPE(Road)

class MainFormHomeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeEngine> engine_;
    std::unique_ptr<TMainForm> form_;

    void StartScanning()
    {
        engine_->scans.clear();
        form_->SpeedButton4->click();
        QVERIFY(ScanFrame != nullptr);
        QCOMPARE(ScanFrame->State(), SPS_BACKING_UP);
    }

    void BackupSucceeds()
    {
        engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_SUCCEEDED);
        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_SCANNING, kPatienceMillis);
        QCOMPARE(engine_->scans.size(), std::size_t{1});
    }

    void ScanReports(void* buffer)
    {
        engine_->scans.back().done(buffer);
        QTRY_VERIFY_WITH_TIMEOUT(!ScanFrame->ScanPending(), kPatienceMillis);
    }

    void WalkToHome(Road road)
    {
        StartScanning();
        switch (road) {
        case Road::ResultsHomeButton:
            BackupSucceeds();
            ScanReports(Corvane::WriteVozeradoInfosBuffer(std::span<Corvane::VozeradoInfoBase* const>()));
            QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_RESULTS, kPatienceMillis);
            form_->SpeedButton5->click();
            break;
        case Road::YesToBackupCancel:
            AnswerNextDialog("Yes");
            QVERIFY(!form_->close());
            engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_FAILED);
            break;
        case Road::YesToScanCancel:
            BackupSucceeds();
            AnswerNextDialog("Yes");
            QVERIFY(!form_->close());
            ScanReports(nullptr);  // the stopped scan's report, which lets the next pass start
            break;
        case Road::BackupError:
            AnswerNextDialog("OK");
            engine_->callbacks.pfnShowModelMsgBox(GuiCallback::SHOW_MSGBOX_ERROR, "Backup refused (-35)", nullptr);
            engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_FAILED);
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_HOME, kPatienceMillis);
        QVERIFY(form_->cxPageControl1->isVisible());
    }

private slots:
    void init()
    {
        engine_ = std::make_unique<FakeEngine>();
        ZOVed::Lib_GetDeviceInfoMap = DeviceInfoBuffer;
        g_Async_On_Decice_Connected(kDevice);
        form_ = std::make_unique<TMainForm>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kPatienceMillis));
    }

    void cleanup()
    {
        DisarmDialogAnswers();
        form_.reset();
        g_WinHdl_NotifySubscribed = nullptr;  // the window is gone; nothing is told of the removal
        g_Async_On_Decice_Disconnected(kDevice);
        ZOVed::Lib_GetDeviceInfoMap = nullptr;
        engine_.reset();
    }

    // The name the gallery gives the device and the one its information page lists are the
    // device's own code units, a leading U+FFFE or U+FEFF included.
    void aDeviceNameIsSpelledOneWayEverywhere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("U+FFFE first") << QString(QChar(0xFFFE)) + "Home zUdodu";
        QTest::newRow("U+FEFF first") << QString(QChar(0xFEFF)) + "Home zUdodu";
    }
    void aDeviceNameIsSpelledOneWayEverywhere()
    {
        QFETCH(QString, name);
        g_Async_On_Decice_Disconnected(kDevice);
        g_deviceName = name.toStdU16String();
        g_Async_On_Decice_Connected(kDevice);
        g_deviceName = u"Home zUdodu";

        QVERIFY(form_->GetDeviceName(kDevice).startsWith(name + " ( "));
        const DeviceInfoRows rows = MainFormScanPageHost(*form_).deviceInfo(kDevice);
        QVERIFY(rows.contains(qMakePair(QString("DeviceName"), name)));
    }

    void goingHomeKeepsTheWindowsSize_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("the results' home button") << Road::ResultsHomeButton;
        QTest::newRow("Yes to cancelling the backup") << Road::YesToBackupCancel;
        QTest::newRow("Yes to cancelling the scan") << Road::YesToScanCancel;
        QTest::newRow("the backup tool's error") << Road::BackupError;
    }

    void goingHomeKeepsTheWindowsSize()
    {
        QFETCH(Road, road);
        const QSize before = form_->size();
        QCOMPARE(before, QSize(1095, 732));
        for (int pass = 0; pass < 3; ++pass) {
            WalkToHome(road);
            QCoreApplication::processEvents();
            QCOMPARE(form_->size(), before);
            // Start Scanning and the status bar are where the window shows them.
            QVERIFY(form_->rect().contains(form_->dxStatusBar1->geometry()));
            QVERIFY(form_->SpeedButton4->isVisible());
        }
    }
};

QTEST_MAIN(MainFormHomeTest)
#include "MainFormHomeTest.moc"
