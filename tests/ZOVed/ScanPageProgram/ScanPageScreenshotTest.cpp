// Pictures of the scan page for a person to look at: the program on a real X display (Xvfb), the
// sample device backed up slowly enough to be caught half-way, then the results, the device's
// information, a category still to come, and the main window back home. The PNG files go into
// the build folder.
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ZOVed/App/TMainForm.h"
#include "ZOVed/ScanPage/CategoryNodes.h"
#include "ZOVed/ScanPage/CategoryTree.h"
#include "ZOVed/ScanPage/TScanFrame.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "tests/ZOVed/ScanPageProgram/ProgramOnSimInstall.h"
#include "tests/ZOVed/Thumbs/AllThumbnailsMade.h"

using namespace ZOVed;
using namespace ScanPageTesting;

namespace {

constexpr int kPatienceMillis = 60000;

} // namespace

class ScanPageScreenshotTest : public QObject {
    Q_OBJECT

    void Save(TMainForm& window, const char* name)
    {
        QVERIFY(QDir().mkpath(SCREENSHOT_DIR));
        const QString path = QDir(SCREENSHOT_DIR).filePath(QString::fromUtf8(name));
        QVERIFY2(window.grab().save(path, "PNG"), qPrintable(path));
    }

    void Select(int number)
    {
        for (QTreeWidgetItemIterator it(ScanFrame->TreeView1); *it != nullptr; ++it) {
            if (NodeNumber(**it) == number) {
                ScanFrame->TreeView1->setCurrentItem(*it);
            }
        }
    }

private slots:
    void PicturesOfTheBackupAndTheResults()
    {
        ProgramOnSimInstall program;
        BackupKnobs slow;
        slow.stepMillis = 250;
        QVERIFY(program.Start(slow));
        TMainForm& window = program.Window();
        window.SpeedButton4->click();
        QTRY_VERIFY_WITH_TIMEOUT(ScanFrame->ProgressBar1->value() >= 40, kPatienceMillis);
        QTest::qWait(200);  // a few frames of the moving picture, so it is caught mid-turn
        Save(window, "scan-page-backup.png");

        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_RESULTS, kPatienceMillis);
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(*ThmbViewForm), kPatienceMillis);
        Save(window, "scan-page-results.png");

        Select(kNodeDevice);
        Save(window, "scan-page-device.png");
        Select(201);  // "Message": still to come
        Save(window, "scan-page-coming-soon.png");

        // Back home, in the window's own size.
        window.SpeedButton5->click();
        QCOMPARE(window.size(), QSize(1095, 732));
        Save(window, "main-window-back-home.png");
    }
};

QTEST_MAIN(ScanPageScreenshotTest)
#include "ScanPageScreenshotTest.moc"
