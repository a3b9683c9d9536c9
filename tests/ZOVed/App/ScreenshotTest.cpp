// Pictures of the program for a reviewer, taken on a real X server (Xvfb): the splash while the
// engine starts, the main window with the sample device and its second page, the About box, the
// device-help dialog and the two task dialogs, and the gallery when a second device, made current,
// is unplugged again. They are saved as PNG files into SCREENSHOT_DIR.
#include "ZOVed/App/TAboutForm.h"
#include "ZOVed/App/TFormLinkError.h"
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/App/TSplashForm.h"
#include "ZOVed/App/TTaskDialog.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/App/SimulatedInstallation.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ZOVed;

namespace {

bool Save(QWidget& widget, const QString& name)
{
    return widget.grab().save(QDir(SCREENSHOT_DIR).filePath(name));
}

// Shows a dialog modally through `open`, saves it once it is up, and closes it.
bool SaveModal(const std::function<void()>& open, const QString& name)
{
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog != nullptr && dialog->isVisible()) {
            saved = Save(*dialog, name);
            dialog->close();
        }
    });
    poll.start(300);
    open();
    return saved;
}

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT

    SimulatedInstallation install_;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY(QDir().mkpath(SCREENSHOT_DIR));
        QVERIFY(install_.IsValid());
        QVERIFY(install_.PlugSampleDevice("sample"));
    }

    void picturesOfTheProgram()
    {
        TSplashForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(splash.TickCount() >= 20, kPatienceMillis);
        QVERIFY(Save(splash, "splash.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), kPatienceMillis);
        QVERIFY(splash.LoadSucceeded());

        TMainForm form;
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.dxGalleryControl1->count(), 1, kPatienceMillis);
        QVERIFY(QTest::qWaitForWindowExposed(&form, kPatienceMillis));
        QVERIFY(Save(form, "main-window.png"));
        form.cxPageControl1->setCurrentIndex(1);
        QVERIFY(Save(form, "itunes-backup-page.png"));
        form.cxPageControl1->setCurrentIndex(0);

        QVERIFY(SaveModal([&] { form.About1Click(); }, "about.png"));
        QVERIFY(SaveModal([&] { form.cxLabel7Click(); }, "device-help.png"));
        QVERIFY(SaveModal([&] { form.TaskDialog1->Execute(); }, "itunes-warning.png"));
        QVERIFY(SaveModal([&] { splash.TaskDialog1->Execute(); }, "latest-itunes-required.png"));

        // A second device made current, then unplugged: the check mark is back on the first.
        QVERIFY(install_.PlugSampleDevice("second", "Second zUdodu"));
        QTRY_COMPARE_WITH_TIMEOUT(form.dxGalleryControl1->count(), 2, kPatienceMillis);
        form.dxGalleryControl1ItemClick(form.dxGalleryControl1->item(1));
        QVERIFY(Save(form, "main-window-second-device.png"));
        QVERIFY(install_.Unplug("second"));
        QTRY_COMPARE_WITH_TIMEOUT(form.dxGalleryControl1->count(), 1, kPatienceMillis);
        QVERIFY(Save(form, "main-window-after-unplug.png"));
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
