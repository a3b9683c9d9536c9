// The program on a simulated installation with the real engine, started as the program starts
// it: the splash loads the engine from this test's program folder, then the main window shows
// the devices that are plugged in and out, and keeps the current device, the check mark and the
// status bar in step with them.
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/App/TSplashForm.h"
#include "ZOVed/App/TPercentProgressBar.h"
#include "ZOVed/App/TTitlePanel.h"
#include "ZOVed/Engine/DeviceRegistry.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/App/SimulatedInstallation.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <vector>

using namespace ZOVed;

namespace {

bool Checked(const QListWidgetItem* item)
{
    return item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void* Device(const QListWidgetItem* item)
{
    return reinterpret_cast<void*>(item->data(Qt::UserRole).value<quintptr>());
}

// The device of the gallery's one checked item; null when no item, or more than one, is checked.
void* CheckedDevice(const QListWidget* gallery)
{
    std::vector<void*> checked;
    for (int row = 0; row < gallery->count(); ++row) {
        if (Checked(gallery->item(row))) {
            checked.push_back(Device(gallery->item(row)));
        }
    }
    return checked.size() == 1 ? checked.front() : nullptr;
}

// The name the status bar and the gallery give a device of the registry.
QString ExpectedName(const QString& deviceName, void* device)
{
    SHOW_DEVICE_INFO entry;
    return g_GetDeviceInfo(device, entry) ? deviceName + " ( " + entry.QueryInfo("DeviceFamily") + " )" : QString();
}

void Click(QListWidget* gallery, int row)
{
    const QRect where = gallery->visualItemRect(gallery->item(row));
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, where.center());
}

bool SameGlyph(const QToolButton* button, const QString& picture)
{
    return button->icon().pixmap(16, 16).toImage() == QIcon(picture).pixmap(16, 16).toImage();
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

    SimulatedInstallation install_;

private slots:
    void theSplashStartsTheEngineAndStaysItsMinimumTime()
    {
        QVERIFY(install_.IsValid());
        QVERIFY(install_.PlugSampleDevice("sample"));
        TSplashForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), kPatienceMillis);

        QVERIFY(splash.LoadSucceeded());
        QVERIFY(splash.TickCount() >= 30);
        QCOMPARE(splash.PercentProgressBar->Position(), 100);
    }

    void theGalleryFollowsTheDevicesPluggedAndUnplugged()
    {
        TMainForm form;
        form.show();
        QListWidget* gallery = form.dxGalleryControl1;

        // The sample device, plugged in before the start, is current and checked.
        QTRY_COMPARE_WITH_TIMEOUT(gallery->count(), 1, kPatienceMillis);
        void* const sample = Device(gallery->item(0));
        QCOMPARE(g_pCurrentDevice.load(), sample);
        QCOMPARE(CheckedDevice(gallery), sample);
        const QString sampleName = ExpectedName("Sample zUdodu", sample);
        QVERIFY(!sampleName.endsWith("(  )"));  // the engine names the family
        QCOMPARE(gallery->item(0)->text(), sampleName);
        QTRY_COMPARE_WITH_TIMEOUT(form.StatusPanel0->text(), QString("  Device detected:  1"), kPatienceMillis);
        QCOMPARE(form.StatusPanel1->text(), "  Name of current device:  " + sampleName);

        // A second device adds an item and counts, and the current device stays.
        QVERIFY(install_.PlugSampleDevice("second", "Second zUdodu"));
        QTRY_COMPARE_WITH_TIMEOUT(gallery->count(), 2, kPatienceMillis);
        void* const second = Device(gallery->item(1));
        QCOMPARE(gallery->item(1)->text(), ExpectedName("Second zUdodu", second));
        QCOMPARE(form.StatusPanel0->text(), QString("  Device detected:  2"));
        QCOMPARE(form.StatusPanel1->text(), "  Name of current device:  " + sampleName);
        QCOMPARE(CheckedDevice(gallery), sample);

        // Clicking it makes it current and moves the check mark; clicking it again changes nothing.
        for (int click = 0; click < 2; ++click) {
            Click(gallery, 1);
            QCOMPARE(g_pCurrentDevice.load(), second);
            QCOMPARE(form.StatusPanel1->text(), "  Name of current device:  " + ExpectedName("Second zUdodu", second));
            QCOMPARE(CheckedDevice(gallery), second);
        }

        // Unplugging the current device makes the first remaining one current, and the check
        // mark goes with it.
        QVERIFY(install_.Unplug("second"));
        QTRY_COMPARE_WITH_TIMEOUT(gallery->count(), 1, kPatienceMillis);
        QCOMPARE(g_pCurrentDevice.load(), sample);
        QCOMPARE(CheckedDevice(gallery), sample);
        QCOMPARE(form.StatusPanel0->text(), QString("  Device detected:  1"));
        QCOMPARE(form.StatusPanel1->text(), "  Name of current device:  " + sampleName);

        // Unplugging the last device empties the status bar.
        QVERIFY(install_.Unplug("sample"));
        QTRY_COMPARE_WITH_TIMEOUT(gallery->count(), 0, kPatienceMillis);
        QCOMPARE(g_pCurrentDevice.load(), nullptr);
        QCOMPARE(form.StatusPanel0->text(), QString("  Device detected:  0"));
        QCOMPARE(form.StatusPanel1->text(), QString("  Name of current device:"));
        form.Button1Click();  // no current device: nothing happens
    }

    void maximiseSwapsTheGlyphAndTheLogoStaysCentred()
    {
        TMainForm form;
        form.show();
        QVERIFY(SameGlyph(form.SpeedButton3, ":/pictures/glyph-maximize.svg"));
        for (int round = 0; round < 2; ++round) {
            form.SpeedButton3Click();
            QTRY_VERIFY_WITH_TIMEOUT(form.isMaximized(), kPatienceMillis);
            QVERIFY(SameGlyph(form.SpeedButton3, ":/pictures/glyph-restore.svg"));
            QTRY_COMPARE_WITH_TIMEOUT(form.Image1->x(), form.Panel1->width() / 2 - 151, kPatienceMillis);
            form.SpeedButton3Click();
            QTRY_VERIFY_WITH_TIMEOUT(!form.isMaximized(), kPatienceMillis);
            QVERIFY(SameGlyph(form.SpeedButton3, ":/pictures/glyph-maximize.svg"));
            QTRY_COMPARE_WITH_TIMEOUT(form.Image1->x(), form.Panel1->width() / 2 - 151, kPatienceMillis);
        }
        form.resize(900, 640);
        QTRY_COMPARE_WITH_TIMEOUT(form.Image1->x(), form.Panel1->width() / 2 - 151, kPatienceMillis);
    }

    void theCloseQueryHookCanRefuseTheClose()
    {
        TMainForm form;
        form.show();
        form.OnCloseQuery = [](bool& canClose) { canClose = false; };
        QVERIFY(!form.close());
        form.OnCloseQuery = nullptr;
        QVERIFY(form.close());
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
