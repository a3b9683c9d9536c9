// The main window on screens of several sizes: it keeps its size, and its top-left corner and
// its title bar's buttons lie in the space the screen gives windows. The real window is shown on
// a 1024 x 768 screen of the offscreen platform, set up before the application starts.
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/App/WindowPlacement.h"
#include "tests/Support/TestPatience.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace ZOVed;

namespace {

// At 1095 x 732 the window is wider than kScreenSize's 1024 but shorter than its 768, so on the
// screen that main sets up it can fit only in height.
constexpr QSize kWindowSize(1095, 732);
constexpr QSize kScreenSize(1024, 768);

// Gives a widget's rectangle in global coordinates: its local origin mapped to the screen, with
// its own size, so that a button can be checked against the screen's available area.
QRect OnScreen(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

} // namespace

class MainFormPlacementTest : public QObject {
    Q_OBJECT

    void CheckReachable(const TMainForm& form, const QRect& available)
    {
        QCOMPARE(form.size(), kWindowSize);
        // frameGeometry includes the title bar, so this checks the corner of the whole frame and
        // not only that of the client area.
        QVERIFY(available.contains(form.frameGeometry().topLeft()));
        for (const QToolButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.ToolButton1}) {
            QVERIFY2(available.contains(OnScreen(*button)), qPrintable(button->toolTip()));
        }
    }

private slots:
    void theWindowIsCentredButNeverBeyondTheTopLeft_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        // Centred: (1920 - 1095) / 2 = 412 after rounding down, and (1080 - 732) / 2 = 174.
        QTest::newRow("1920 x 1080: centred") << QRect(0, 0, 1920, 1080) << QPoint(412, 174);
        // (1024 - 1095) / 2 is negative, so x is held at the left edge, 0, while y is still
        // centred: (768 - 732) / 2 = 18.
        QTest::newRow("1024 x 768: at the left edge") << QRect(0, 0, 1024, 768) << QPoint(0, 18);
        QTest::newRow("800 x 600: at the corner") << QRect(0, 0, 800, 600) << QPoint(0, 0);
        // Offsets count from the available area: x is held at its left edge, 1024, and y is 30 +
        // (738 - 732) / 2 = 33.
        QTest::newRow("a second screen, under a panel") << QRect(1024, 30, 1024, 738) << QPoint(1024, 33);
    }
    void theWindowIsCentredButNeverBeyondTheTopLeft()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(PlacedTopLeft(kWindowSize, available), topLeft);
    }

    void theTitleBarEndsAtTheScreensEdge_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("width");
        const QRect small(QPoint(0, 0), kScreenSize);
        QTest::newRow("fits") << QRect(0, 0, 1920, 1080) << QRect(QPoint(412, 174), kWindowSize) << 1095;
        // The width stops at the available right edge: 1024 - 0 = 1024 here, and 1024 - 100 = 924
        // in the next row.
        QTest::newRow("wider than the screen") << small << QRect(QPoint(0, 18), kWindowSize) << 1024;
        QTest::newRow("moved right") << small << QRect(QPoint(100, 18), kWindowSize) << 924;
        // 1024 - 1000 = 24 is below the floor passed to WidthOnScreen, 150, so the floor is the
        // result.
        QTest::newRow("almost gone: the buttons stay in the window") << small << QRect(QPoint(1000, 18), kWindowSize) << 150;
    }
    void theTitleBarEndsAtTheScreensEdge()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QFETCH(int, width);
        QCOMPARE(WidthOnScreen(frame, available, 150), width);
    }

    void onA1024By768ScreenTheTitleBarsButtonsCanBeReached()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Confirms that the offscreen screen written in main is the one in use.
        QCOMPARE(available.size(), kScreenSize);
        TMainForm form;
        form.show();
        // Waits until the window is exposed, so that the geometry checked below belongs to the
        // shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&form, kPatienceMillis));
        CheckReachable(form, available);
        // Ten pixels from the screen's edge, as from the window's own edge where the window fits.
        QCOMPARE(available.right() - OnScreen(*form.SpeedButton1).right(), 10);

        form.move(available.topLeft() + QPoint(200, 10));
        // The new position is polled for, because it may not be applied at once.
        QTRY_COMPARE_WITH_TIMEOUT(form.pos(), available.topLeft() + QPoint(200, 10), kPatienceMillis);
        CheckReachable(form, available);
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    QFile config(folder.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly)) {
        return 1;
    }
    config.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(kScreenSize.width())
                     .arg(kScreenSize.height())
                     .toUtf8());
    config.close();
    // This must be set before QApplication is constructed, since that is where the platform is
    // chosen; configfile gives the offscreen platform the screen written above.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    QApplication application(argc, argv);
    MainFormPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormPlacementTest.moc"
